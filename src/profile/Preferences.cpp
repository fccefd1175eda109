/*
 * Loads the player's eight profile values from the key-value store into a snapshot in memory and
 * writes them back. Load fills the fields and sets a bit in `unusable` for a key whose value has
 * the wrong kind or, for the balance, is not digits. A setter goes through Set, which changes one
 * field, clears its bit and saves the snapshot. Write passes over keys whose bit is still set, so
 * changing one setting leaves a damaged value under another key alone.
 */
#include "profile/Preferences.h"

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "profile/SavedKeys.h"

#include <algorithm>
#include <type_traits>

namespace parkhaven {

// Two profiles do not see each other's changes: a setter on an older one writes its old values
// over the other keys too. Take a new instance for each change.
Preferences Preferences::Instance() {
    return Preferences(engine::Engine::Current().Store());
}

Preferences::Preferences(engine::KeyValueStore& kv) : store(&kv) {
    Load();
}

// "007" gives "7" and "000" gives "0", while "-5" or "12a" gives "5000". `damaged` is written in
// both cases, so the caller need not preset it.
std::string CleanBalance(const std::string& stored, bool* damaged) {
    std::optional<std::string> balance = CanonicalDigits(stored);
    if (damaged) {
        *damaged = !balance;
    }
    return balance ? std::move(*balance) : std::string(Preferences::defaultScore);
}

namespace {
// The eight keys, resolved once per store: a profile is loaded and saved on every income.
struct ProfileKeys {
    engine::StoreKey quality{keys::profileQuality}, sound{keys::profileSound}, music{keys::profileMusic},
        level{keys::profileLevel}, unlock{keys::profileLevelUnlock}, score{keys::profileScore},
        diamonds{keys::profileDiamonds}, showAds{keys::profileShowAds};
};
const ProfileKeys& Keys() {
    static const ProfileKeys keys;
    return keys;
}
} // namespace

template <typename T>
T Preferences::Read(const engine::StoreKey& key, T def, Field field) {
    const engine::StoredValue* v = store->Find(key);
    if (!v) {
        return def;
    }
    if (const T* value = std::get_if<T>(v)) {
        return *value;
    }
    unusable |= field;
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return store->GetInt(key.Text(), def); // the store reports the value of another kind
    } else {
        return store->GetFloat(key.Text(), def);
    }
}

void Preferences::Load() {
    const ProfileKeys& k = Keys();
    // Bits of an earlier load must go first, since the reads below only add bits.
    unusable = 0;
    _quality = Read(k.quality, 0, quality);
    _sound = Read(k.sound, 1.0f, sound);
    _music = Read(k.music, 1.0f, music);
    _Level = Read(k.level, 0, level);
    _LevelUnlock = Read(k.unlock, 1, unlock);
    _diamonds = Read(k.diamonds, 0, diamonds);
    _showads = Read(k.showAds, 0, showAds);

    const engine::StoredValue* v = store->Find(k.score);
    if (!v) {
        _score = defaultScore;
        return;
    }
    const auto* text = std::get_if<std::string>(v);
    if (!text) {
        unusable |= score;
        _score = store->GetString(keys::profileScore, defaultScore); // reports the value of another kind
        return;
    }
    // "0050" does not count as damaged: it becomes "50" here, and the next Save writes that form.
    bool damaged = false;
    _score = CleanBalance(*text, &damaged);
    if (damaged) {
        unusable |= score;
        store->WarnOnce(keys::profileScore,
                        std::string("The saved balance \"") + keys::profileScore + "\" is not a number (" +
                            engine::Describe(*v) + "): " + defaultScore +
                            " is used, and the key is kept as it is until the game writes it.");
    }
}

template <typename T>
void Preferences::Write(const engine::StoreKey& key, const T& value, Field field) {
    // With `unusable` at 34 (2 + 32), sound and score are skipped and the other six keys are
    // written.
    if (unusable & field) {
        return;
    }
    if constexpr (std::is_same_v<T, std::int32_t>) {
        store->SetInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        store->SetFloat(key, value);
    } else {
        store->SetString(key, value);
    }
}

void Preferences::Save() {
    const ProfileKeys& k = Keys();
    Write(k.quality, _quality, quality);
    Write(k.sound, _sound, sound);
    Write(k.music, _music, music);
    Write(k.level, _Level, level);
    Write(k.unlock, _LevelUnlock, unlock);
    Write(k.score, _score, score);
    Write(k.diamonds, _diamonds, diamonds);
    Write(k.showAds, _showads, showAds);
}

// Loading last puts the defaults into this profile and clears its bits; without it the next setter
// would write the deleted values back.
void Preferences::Reset() {
    store->DeleteAll();
    store->Save();
    Load();
}

// The bit has to be cleared before Save, or Write would skip the very key being set.
template <typename T>
void Preferences::Set(T& member, T value, Field field) {
    member = std::move(value);
    unusable &= ~field; // the game writes this key now, for its own reasons
    Save();
}

void Preferences::SetQuality(std::int32_t value) {
    Set(_quality, value, quality);
}
void Preferences::SetSound(float value) {
    Set(_sound, value, sound);
}
void Preferences::SetMusic(float value) {
    Set(_music, value, music);
}
void Preferences::SetLevel(std::int32_t value) {
    Set(_Level, value, level);
}
void Preferences::SetUnlockLevel(std::int32_t value) {
    Set(_LevelUnlock, value, unlock);
}
// The text is kept as given, so pass digits only: any other text reads as the default balance at
// the next load.
void Preferences::SetScore(std::string value) {
    Set(_score, std::move(value), score);
}
void Preferences::SetDiamond(std::int32_t value) {
    Set(_diamonds, value, diamonds);
}
void Preferences::SetShowAds(std::int32_t value) {
    Set(_showads, value, showAds);
}

} // namespace parkhaven
