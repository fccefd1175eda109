#include "profile/SavedKeys.h"

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace parkhaven {

namespace keys {
std::string Level(int item) {
    return std::to_string(item);
}
std::string AnimalCount(int n) {
    return Level(n) + "count";
}
std::string Queue(int n) {
    return Level(n) + "queue";
}
std::string VisitAmount(int n) {
    return Level(n) + "AVA";
}
std::string ParkingAmount() {
    return Level(items::parkingLot) + "LA";
}
std::string TicketAmount() {
    return Level(items::ticketOffice) + "TA";
}
std::string ParkingSecurity() {
    return Level(items::parkingLot) + "security";
}
std::string ParkingCctv() {
    return Level(items::parkingLot) + "cctv";
}
std::string IssueTime() {
    return Level(items::ticketOffice) + "time";
}
std::string ExtraCounters() {
    return Level(items::ticketOffice) + "count";
}
std::string LastAreaCost() {
    return "lastareacost";
}
std::string PendingLevelReward() {
    return "levelreward";
}
} // namespace keys

SavedProgress SavedProgress::Current() {
    return SavedProgress(engine::Engine::Current().Store());
}

std::int32_t SavedProgress::ItemLevel(int item) const {
    return store->GetInt(keys::Level(item), 1);
}
std::int32_t SavedProgress::ItemLevelShown(int item) const {
    return store->GetInt(keys::Level(item), 0);
}
void SavedProgress::SetItemLevel(int item, std::int32_t level) {
    store->SetInt(keys::Level(item), level);
}

std::int32_t SavedProgress::AnimalCount(int n) const {
    return store->GetInt(keys::AnimalCount(n), 0);
}
void SavedProgress::SetAnimalCount(int n, std::int32_t count) {
    store->SetInt(keys::AnimalCount(n), count);
}
std::int32_t SavedProgress::QueueSize(int n) const {
    return store->GetInt(keys::Queue(n), 5);
}
std::int32_t SavedProgress::QueueSizeStored(int n) const {
    return store->GetInt(keys::Queue(n), 0);
}
void SavedProgress::SetQueueSize(int n, std::int32_t size) {
    store->SetInt(keys::Queue(n), size);
}

std::int32_t SavedProgress::IssueTime() const {
    return store->GetInt(keys::IssueTime(), 5);
}
void SavedProgress::SetIssueTime(std::int32_t value) {
    store->SetInt(keys::IssueTime(), value);
}
std::int32_t SavedProgress::ExtraCounters() const {
    return store->GetInt(keys::ExtraCounters(), 0);
}
void SavedProgress::SetExtraCounters(std::int32_t value) {
    store->SetInt(keys::ExtraCounters(), value);
}
bool SavedProgress::HasSecurity() const {
    return store->GetInt(keys::ParkingSecurity(), 0) > 0;
}
void SavedProgress::SetSecurity() {
    store->SetInt(keys::ParkingSecurity(), 1);
}
bool SavedProgress::HasCctv() const {
    return store->GetInt(keys::ParkingCctv(), 0) > 0;
}
void SavedProgress::SetCctv() {
    store->SetInt(keys::ParkingCctv(), 1);
}

bool SavedProgress::HasVisitAmount(int n) const {
    return store->HasKey(keys::VisitAmount(n));
}
std::string SavedProgress::VisitAmount(int n, const std::string& def) const {
    return store->GetString(keys::VisitAmount(n), def);
}
void SavedProgress::SetVisitAmount(int n, const std::string& amount) {
    store->SetString(keys::VisitAmount(n), amount);
}
std::string SavedProgress::ParkingAmount(const std::string& def) const {
    return store->GetString(keys::ParkingAmount(), def);
}
void SavedProgress::SetParkingAmount(const std::string& amount) {
    store->SetString(keys::ParkingAmount(), amount);
}
std::string SavedProgress::TicketAmount(const std::string& def) const {
    return store->GetString(keys::TicketAmount(), def);
}
void SavedProgress::SetTicketAmount(const std::string& amount) {
    store->SetString(keys::TicketAmount(), amount);
}

std::int32_t SavedProgress::PendingLevelReward() const {
    return store->GetInt(keys::PendingLevelReward(), 0);
}
void SavedProgress::SetPendingLevelReward(std::int32_t level) {
    store->SetInt(keys::PendingLevelReward(), level);
}
bool SavedProgress::HasLastAreaCost() const {
    return store->HasKey(keys::LastAreaCost());
}
std::string SavedProgress::LastAreaCost(const std::string& def) const {
    return store->GetString(keys::LastAreaCost(), def);
}
void SavedProgress::SetLastAreaCost(const std::string& cost) {
    store->SetString(keys::LastAreaCost(), cost);
}

const char* SavedProgress::FlagKey(TutorialFlag flag) {
    switch (flag) {
    case TutorialFlag::Opening:
        return "t0";
    case TutorialFlag::FirstEnclosurePanel:
        return "t1";
    case TutorialFlag::HelicopterMarker:
        return "t2";
    case TutorialFlag::ShipButton:
        return "t3";
    case TutorialFlag::OfficePanel:
        return "t5";
    }
    return "t0";
}

bool SavedProgress::TutorialSeen(TutorialFlag flag) const {
    return store->GetInt(FlagKey(flag), 0) != 0;
}
void SavedProgress::MarkTutorialSeen(TutorialFlag flag) {
    store->SetInt(FlagKey(flag), 1);
}

} // namespace parkhaven
