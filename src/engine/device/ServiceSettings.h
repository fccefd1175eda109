// The addresses and ids of the services the game talks to: the connectivity probe, the
// cross-promotion feed, the store pages and the ad networks. Defaults are built in; a settings
// file (JSON, one object of texts) and then the command line override them key by key. Every value
// is checked when it is set: addresses must be http or https, ids must look like ids.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct ServiceSettings {
    std::string probeAddress = "http://www.google.com/";
    std::string probeMarker = "schema.org/WebPage"; // must show within the probe page's first 80 characters
    std::string feedBaseAddress = "https://spreadsheets.google.com/feeds/list/";
    std::string feedSheetId; // empty: no feed
    std::string storePageAddress = "https://play.google.com/store/apps/details?id=";
    std::string rateUsId = "com.parkhaven.game";
    std::string moreGamesAddress = "https://play.google.com/store/search?q=parkhaven&c=apps";
    std::string packageId = "com.parkhaven.game";
    std::string AdmobAndroidAppID = "ca-app-pub-0000000000000000~0000000000";
    std::string AdmobAndroidBannerID = "ca-app-pub-0000000000000000/0000000001";
    std::string AdmobAndroidInterstitialID = "ca-app-pub-0000000000000000/0000000002";
    std::string AdmobAndroidRewardedVideoID = "ca-app-pub-0000000000000000/0000000003";
    std::string fbAndroidBannerID = "YOUR_PLACEMENT_ID";
    std::string fbAndroidInterstitalID = "YOUR_PLACEMENT_ID";
    std::string fbAndroidRewardedID = "YOUR_PLACEMENT_ID";
    std::string placementId = "rewardedVideo";

    enum class Kind { Address, Marker, SheetId, PackageId, AdId };
    struct Entry {
        std::string_view key;
        std::string ServiceSettings::*field;
        Kind kind;
        std::string_view meaning;
    };
    // Every setting, in the order the README and the dump list them.
    static std::span<const Entry> Entries();

    // Sets one value by its key; false with `error` for an unknown key or a value of the wrong form.
    bool Set(std::string_view key, const std::string& value, std::string& error);
    // "KEY=VALUE", as the command line gives it.
    bool SetFromArgument(std::string_view argument, std::string& error);
    // Applies a settings file: a JSON object whose members are keys with text values, read with
    // a bound (a regular file or standard input, "-"; anything else is refused). A missing file is
    // an error only when `required`.
    bool LoadFile(const std::filesystem::path& file, bool required, std::string& error);
    // Applies a settings text (the file's contents); nothing changes when it has an error.
    bool LoadText(std::string_view text, std::string& error);

    // Every key with its value, in the order of Entries() (for the state dump).
    std::vector<std::pair<std::string, std::string>> Values() const;
    // The most a settings file may hold, whatever it is (a file, standard input).
    static constexpr std::size_t maxFileBytes = 64u << 10;
    // The file's usual name in the data folder.
    static constexpr std::string_view fileName = "services.json";
};

} // namespace engine
