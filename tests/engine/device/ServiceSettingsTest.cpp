// Service settings: defaults that pass their own checks, a file and the command line that
// override them key by key, and bad values refused with a reason and nothing changed.
#include "engine/device/ServiceSettings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using engine::ServiceSettings;

namespace {

// Tests the ways a setting can change: Set by key, a KEY=VALUE argument, and a JSON file. Each
// returns false and fills in an error text when it refuses its input. Entries pairs a key with a
// pointer to its member, which lets the first test walk the settings without naming them. Values
// gives a snapshot that the other tests compare to prove a refusal changed nothing.
TEST(ServiceSettings, EveryDefaultPassesItsOwnCheck) {
    ServiceSettings defaults;
    for (const auto& entry : ServiceSettings::Entries()) {
        std::string error;
        // Each default goes into a fresh object, so one key's result cannot affect the next.
        EXPECT_TRUE(ServiceSettings().Set(entry.key, defaults.*(entry.field), error)) << error;
    }
    EXPECT_EQ(defaults.Values().size(), ServiceSettings::Entries().size());
}

TEST(ServiceSettings, RefusesUnknownKeysAndValuesOfTheWrongForm) {
    struct Case {
        std::string argument;
        const char* errorHas;
    };
    // errorHas is only a fragment of the expected message. The marker of 81 characters is one past
    // the limit.
    const Case cases[] = {
        {"probeAddres=http://x.example/", "unknown service setting 'probeAddres'"},
        {"probeAddress=file:///etc/passwd", "must be an http or https address"},
        {"moreGamesAddress=javascript:alert(1)", "must be an http or https address"},
        {"probeMarker=", "1 to 80 printable"},
        {"probeMarker=" + std::string(81, 'm'), "1 to 80 printable"},
        {"feedSheetId=abc/../../x", "letters, digits"},
        {"rateUsId=com.app&x=1", "a package id"},
        {"packageId=app", "a package id"},
        {"placementId=two words", "without spaces"},
        {"no-equals-sign", "KEY=VALUE"},
        {"=value", "KEY=VALUE"},
    };
    for (const Case& c : cases) {
        ServiceSettings settings;
        std::string error;
        EXPECT_FALSE(settings.SetFromArgument(c.argument, error)) << c.argument;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.argument << ": " << error;
        EXPECT_EQ(settings.Values(), ServiceSettings().Values()) << c.argument;
    }
    ServiceSettings settings;
    std::string error;
    // Only the first equals sign splits key from value, so the later ones stay in the address.
    EXPECT_TRUE(settings.SetFromArgument("probeAddress=http://127.0.0.1:8080/probe?a=b=c", error)) << error;
    EXPECT_EQ(settings.probeAddress, "http://127.0.0.1:8080/probe?a=b=c");
}

TEST(ServiceSettings, AFileOverridesKeyByKeyAndABadFileChangesNothing) {
    // The process id keeps test runs going on at the same time from overwriting each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("parkhaven-services-" + std::to_string(::getpid()) + ".json");
    const auto write = [&](const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // LoadFile reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    };
    std::string error;

    ServiceSettings settings;
    write(R"({"feedSheetId": "1AbC-d_9", "rateUsId": "org.example.park"})");
    ASSERT_TRUE(settings.LoadFile(file, true, error)) << error;
    EXPECT_EQ(settings.feedSheetId, "1AbC-d_9");
    EXPECT_EQ(settings.rateUsId, "org.example.park");
    EXPECT_EQ(settings.probeAddress, ServiceSettings().probeAddress); // untouched keys keep defaults

    // The first row puts a good key beside a bad one, and the good one must not be applied either.
    // The nested row has five levels of objects, one over the limit.
    const std::pair<std::string, const char*> bad[] = {
        {R"({"feedSheetId": "other", "probeAddress": "ftp://x/"})", "http or https"},
        {R"({"feedSheetId": 5})", "must be a text"},
        {R"(["probeAddress"])", "one JSON object"},
        {R"({"feedSheetId": {"a": {"b": {"c": {"d": "e"}}}}})", "deeper than 4"},
        {"{\"feedSheetId\": \"x\"", "not valid JSON"},
        {std::string(70000, ' '), "larger than 64 KiB"},
    };
    for (const auto& [text, errorHas] : bad) {
        write(text);
        // The snapshot holds values from the earlier good file, so falling back to the defaults
        // would fail as well.
        ServiceSettings before = settings;
        EXPECT_FALSE(settings.LoadFile(file, true, error)) << text.substr(0, 60);
        EXPECT_NE(error.find(errorHas), std::string::npos) << error;
        EXPECT_EQ(settings.Values(), before.Values());
    }
    // With the file gone, the two loads below differ only in the flag that says whether it must
    // exist.
    std::filesystem::remove(file);
    EXPECT_TRUE(settings.LoadFile(file, false, error)); // the usual file may be missing
    EXPECT_FALSE(settings.LoadFile(file, true, error)); // one named on the command line may not
    EXPECT_NE(error.find("does not exist"), std::string::npos);
}

} // namespace
