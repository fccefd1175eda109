// The player profile: balance, player level, open islands, volumes and three further settings,
// each under a key of its own in the save store.
//
// A profile is a snapshot: `Instance()` makes a new one loaded from the store at that moment,
// and every property setter saves all eight values of that snapshot at once.
//
// A key whose stored value cannot be used (another kind of value, or a balance that is not a
// digit text) reads as its default, is reported once as a warning naming the key and the value,
// and is left as it is by Save until its own setter is called.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class KeyValueStore;
class StoreKey;
} // namespace engine

namespace parkhaven {

class Preferences {
public:
    // A profile loaded from the running engine's store.
    static Preferences Instance();
    // A profile loaded from `store` (tests and tools).
    explicit Preferences(engine::KeyValueStore& store);

    std::int32_t Quality() const { return _quality; }
    float Sound() const { return _sound; }
    float Music() const { return _music; }
    std::int32_t Level() const { return _Level; }
    std::int32_t UnlockLevel() const { return _LevelUnlock; } // number of open islands
    const std::string& Score() const { return _score; }       // the coin balance, a digit text
    std::int32_t Diamond() const { return _diamonds; }
    std::int32_t ShowAds() const { return _showads; } // 0: ads are shown

    void SetQuality(std::int32_t value);
    void SetSound(float value);
    void SetMusic(float value);
    void SetLevel(std::int32_t value);
    void SetUnlockLevel(std::int32_t value);
    void SetScore(std::string value);
    void SetDiamond(std::int32_t value);
    void SetShowAds(std::int32_t value);

    // Reads the eight keys, with their defaults for missing keys and unusable values.
    void Load();
    // Writes all eight values (a key whose stored value was unusable only once it has been set).
    void Save();
    // Deletes every key of the store (the park's progress too), writes the store to disk at once
    // and loads the defaults.
    void Reset();

    static constexpr const char* defaultScore = "5000";

private:
    // One bit per key, in the order of the fields below.
    enum Field : unsigned {
        quality = 1,
        sound = 2,
        music = 4,
        level = 8,
        unlock = 16,
        score = 32,
        diamonds = 64,
        showAds = 128
    };
    template <typename T>
    T Read(const engine::StoreKey& key, T def, Field field);
    template <typename T>
    void Write(const engine::StoreKey& key, const T& value, Field field);
    template <typename T>
    void Set(T& member, T value, Field field);

    engine::KeyValueStore* store;
    unsigned unusable = 0; // keys whose stored value could not be used and that were not set since
    std::int32_t _quality = 0;
    float _sound = 1.0f;
    float _music = 1.0f;
    std::int32_t _Level = 0;
    std::int32_t _LevelUnlock = 1;
    std::string _score = defaultScore;
    std::int32_t _diamonds = 0;
    std::int32_t _showads = 0;
};

// A stored balance as the game can use it: leading zeros dropped; anything that is not a digit
// text is replaced by the default balance (and the caller is told through `damaged`).
std::string CleanBalance(const std::string& stored, bool* damaged = nullptr);

} // namespace parkhaven
