#include "profile/Preferences.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "profile/SavedKeys.h"

#include <algorithm>

namespace parkhaven {

Preferences Preferences::Instance() {
    return Preferences(engine::Engine::Current().Store());
}

Preferences::Preferences(engine::KeyValueStore& kv) : store(&kv) {
    Load();
}

std::string CleanBalance(const std::string& stored, bool* damaged) {
    const bool digits = !stored.empty() && std::all_of(stored.begin(), stored.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
    if (damaged) {
        *damaged = !digits;
    }
    if (!digits) {
        return Preferences::defaultScore;
    }
    const auto first = stored.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : stored.substr(first);
}

void Preferences::Load() {
    using namespace keys;
    _quality = store->GetInt(profileQuality, 0);
    _sound = store->GetFloat(profileSound, 1.0f);
    _music = store->GetFloat(profileMusic, 1.0f);
    _Level = store->GetInt(profileLevel, 0);
    _LevelUnlock = store->GetInt(profileLevelUnlock, 1);
    const std::string stored = store->GetString(profileScore, defaultScore);
    bool damaged = false;
    _score = CleanBalance(stored, &damaged);
    // Said once per damaged value, not on every one of the many reads of the profile.
    static std::string lastWarned;
    if (damaged && stored != lastWarned) {
        lastWarned = stored;
        engine::Log::Warning("the saved balance is not a number (\"" + stored.substr(0, 40) + "\"): using " +
                             defaultScore);
    }
    _diamonds = store->GetInt(profileDiamonds, 0);
    _showads = store->GetInt(profileShowAds, 0);
}

void Preferences::Save() {
    using namespace keys;
    store->SetInt(profileQuality, _quality);
    store->SetFloat(profileSound, _sound);
    store->SetFloat(profileMusic, _music);
    store->SetInt(profileLevel, _Level);
    store->SetInt(profileLevelUnlock, _LevelUnlock);
    store->SetString(profileScore, _score);
    store->SetInt(profileDiamonds, _diamonds);
    store->SetInt(profileShowAds, _showads);
}

void Preferences::Reset() {
    store->DeleteAll();
    store->Save();
    Load();
}

void Preferences::SetQuality(std::int32_t value) {
    _quality = value;
    Save();
}
void Preferences::SetSound(float value) {
    _sound = value;
    Save();
}
void Preferences::SetMusic(float value) {
    _music = value;
    Save();
}
void Preferences::SetLevel(std::int32_t value) {
    _Level = value;
    Save();
}
void Preferences::SetUnlockLevel(std::int32_t value) {
    _LevelUnlock = value;
    Save();
}
void Preferences::SetScore(std::string value) {
    _score = std::move(value);
    Save();
}
void Preferences::SetDiamond(std::int32_t value) {
    _diamonds = value;
    Save();
}
void Preferences::SetShowAds(std::int32_t value) {
    _showads = value;
    Save();
}

} // namespace parkhaven
