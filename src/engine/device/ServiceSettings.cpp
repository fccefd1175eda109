/*
 * Changes service settings by key and refuses a value whose form does not fit its kind. One table
 * ties a key to a struct member, a kind and a description; setting and dumping both work from it.
 * A file's text goes from LoadFile to LoadText and then key by key to Set, while SetFromArgument
 * splits a command-line argument and calls Set directly. A later call overwrites an earlier one,
 * so the file has to be applied before the command line for the latter to win.
 */
#include "engine/device/ServiceSettings.h"

#include "engine/core/InputFile.h"
#include "engine/device/Device.h"
#include "engine/net/JsonReader.h"
#include "engine/net/WebAddress.h"

#include <array>

namespace engine {

namespace {

using S = ServiceSettings;
using K = ServiceSettings::Kind;

// The count must match the rows: a larger one still compiles but leaves rows with a null member
// pointer, which Values() would follow. The row order is also the order of the dump.
const std::array<S::Entry, 16> entries{{
    {"probeAddress", &S::probeAddress, K::Address, "the page the connectivity check fetches"},
    {"probeMarker", &S::probeMarker, K::Marker, "text the probe page carries in its first 80 characters"},
    {"feedBaseAddress", &S::feedBaseAddress, K::Address, "the spreadsheet service's list-feed address"},
    {"feedSheetId", &S::feedSheetId, K::SheetId, "the cross-promotion spreadsheet's id"},
    {"storePageAddress", &S::storePageAddress, K::Address, "the store's product page, up to the package id"},
    {"rateUsId", &S::rateUsId, K::PackageId, "the package id the rate-us button opens"},
    {"moreGamesAddress", &S::moreGamesAddress, K::Address, "the page the more-games button opens"},
    {"packageId", &S::packageId, K::PackageId, "this app's own package id"},
    {"AdmobAndroidAppID", &S::AdmobAndroidAppID, K::AdId, "banner network: app id"},
    {"AdmobAndroidBannerID", &S::AdmobAndroidBannerID, K::AdId, "banner network: banner unit"},
    {"AdmobAndroidInterstitialID", &S::AdmobAndroidInterstitialID, K::AdId,
     "banner network: interstitial unit"},
    {"AdmobAndroidRewardedVideoID", &S::AdmobAndroidRewardedVideoID, K::AdId,
     "banner network: rewarded unit"},
    {"fbAndroidBannerID", &S::fbAndroidBannerID, K::AdId, "second network: banner placement"},
    {"fbAndroidInterstitalID", &S::fbAndroidInterstitalID, K::AdId, "second network: interstitial placement"},
    {"fbAndroidRewardedID", &S::fbAndroidRewardedID, K::AdId, "second network: rewarded placement"},
    {"placementId", &S::placementId, K::AdId, "video network: rewarded placement"},
}};

// Bytes 0x20 to 0x7e pass, so text outside ASCII is refused: its UTF-8 bytes are 0x80 or higher.
// An empty text passes, so a caller that needs some text must test for that itself.
bool Printable(std::string_view text, bool spaces) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || (!spaces && c == ' ')) {
            return false;
        }
    }
    return true;
}

// Empty when `value` has the form `kind` asks for, else what is wrong with it.
std::string Check(K kind, const std::string& value) {
    switch (kind) {
    case K::Address:
        return WebAddress::IsWebAddress(value) ? "" : "an http or https address";
    case K::Marker:
        return !value.empty() && value.size() <= 80 && Printable(value, true)
                   ? ""
                   : "1 to 80 printable characters";
    // An empty id passes, since it holds no character outside the set; that is how the feed stays
    // off.
    case K::SheetId:
        return value.size() <= 200 &&
                       value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                               "0123456789_-") == std::string::npos
                   ? ""
                   : "letters, digits, '_' and '-' only";
    case K::PackageId:
        return Device::IsValidPackageId(value) ? "" : "a package id such as com.example.app";
    case K::AdId:
        return value.size() <= 200 && Printable(value, false) ? "" : "printable characters without spaces";
    }
    // Reached only when `kind` holds a number outside the enum. The text is not empty, so Set
    // refuses the value.
    return "a valid value";
}

const S::Entry* Find(std::string_view key) {
    for (const auto& e : entries) {
        if (e.key == key) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace

std::span<const ServiceSettings::Entry> ServiceSettings::Entries() {
    return entries;
}

bool ServiceSettings::Set(std::string_view key, const std::string& value, std::string& error) {
    const Entry* entry = Find(key);
    if (!entry) {
        error = "unknown service setting '" + std::string(key).substr(0, 100) + "'";
        return false;
    }
    // The check comes before the write, so a refused value leaves the member as it was.
    if (const std::string wanted = Check(entry->kind, value); !wanted.empty()) {
        error = "service setting " + std::string(key) + " must be " + wanted + ", not '" +
                value.substr(0, 200) + "'";
        return false;
    }
    this->*(entry->field) = value;
    return true;
}

bool ServiceSettings::SetFromArgument(std::string_view argument, std::string& error) {
    // The first '=' splits, so the value may hold more of them: probeMarker=a=b sets probeMarker
    // to a=b. An '=' at position 0 means an empty key and is refused here; an empty value goes on
    // to Set, where its kind decides.
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        error = "a service setting is KEY=VALUE, not '" + std::string(argument).substr(0, 200) + "'";
        return false;
    }
    return Set(argument.substr(0, equals), std::string(argument.substr(equals + 1)), error);
}

bool ServiceSettings::LoadText(std::string_view text, std::string& error) {
    JsonLimits limits;
    limits.maxBytes = maxFileBytes;
    limits.maxDepth = 4;
    auto tree = JsonReader::Parse(text, error, limits);
    if (!tree) {
        return false;
    }
    if (!tree->is_object()) {
        error = "the service settings must be one JSON object of texts";
        return false;
    }
    // The keys are set on a copy: when the third one is bad, the first two have changed just the
    // copy, and this object keeps its old values.
    ServiceSettings changed = *this;
    for (const auto& [key, value] : tree->items()) {
        if (!value.is_string()) {
            error = "service setting " + key.substr(0, 100) + " must be a text";
            return false;
        }
        if (!changed.Set(key, value.get<std::string>(), error)) {
            return false;
        }
    }
    *this = std::move(changed);
    return true;
}

bool ServiceSettings::LoadFile(const std::filesystem::path& file, bool required, std::string& error) {
    std::error_code ec;
    // "-" stands for standard input, so it is not looked up on disk. The error_code overload keeps
    // a failed lookup from throwing.
    if (file != "-" && !std::filesystem::exists(file, ec)) {
        if (required) {
            error = "the service settings file " + file.string() + " does not exist";
            return false;
        }
        return true;
    }
    std::string text;
    if (!ReadInputFile(file, "the service settings file", maxFileBytes, text, error)) {
        return false;
    }
    if (!LoadText(text, error)) {
        // LoadText does not know where its text came from, so the file's name is put in front
        // here.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> ServiceSettings::Values() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : entries) {
        out.emplace_back(std::string(e.key), this->*(e.field));
    }
    return out;
}

} // namespace engine
