// One cross-promotion slot: an image button that advertises another app. When it starts it checks
// the connection, downloads the promotion sheet as a JSON list feed, picks an enabled row that
// promotes another app and is not on another slot, shows that row's picture and, on a click,
// opens the promoted app's store page.
#pragma once

#include "engine/net/HttpClient.h"
#include "engine/net/JsonReader.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
} // namespace engine

namespace parkhaven {

class CrossPromoGoogleSheet final : public engine::BehaviourOf<CrossPromoGoogleSheet> {
public:
    std::int32_t ID = 0;  // slot 1, 2 or 3: which of GameManager.Icon1..Icon3 records the pick
    std::string SheetID;  // empty: the service settings' sheet id
    std::string SheetUrl; // built at start
    std::int32_t noOfColumns = 4;
    engine::DownloadHandle Link;
    std::optional<engine::JsonReader::Tree> itemdata;
    std::vector<std::vector<std::string>> data; // the enabled rows at their feed positions; others empty
    engine::Ref<engine::Image> Web_image;       // hidden until its picture arrived
    std::string tempPic;                        // the sprite name the picture is registered under
    std::string link;                           // the promoted app's package id
    std::string IOS = "badge-ios", Android = "badge-android";
    std::int32_t temp = 0;

    // Where the slot is, for the dump.
    enum class State {
        Starting,
        NoSheet,
        Offline,
        NoMarker,
        Downloading,
        BadFeed,
        NoRow,
        BadRow,
        Picture,
        PictureFailed,
        Shown
    };
    State CurrentState() const { return state; }
    static const char* StateName(State state);
    std::int32_t Pick() const { return pick; } // the row picked; -1 before any
    const std::string& Why() const { return why; }

    void Start() override;
    void OnDestroy() override;
    void OnClickButton();
    engine::Sequence Data();

    // The pick's rules, on their own: the rows of `feed` that may be shown by slot `ID` given the
    // other slots' picks, this app's package id and its iOS store value. Rows with fewer than
    // `columns` columns are skipped.
    struct Candidates {
        std::vector<std::int32_t> rows;
        std::vector<std::vector<std::string>> table;
        std::string why; // when `rows` is empty
    };
    static Candidates EligibleRows(const engine::JsonReader::Tree& feed, std::int32_t columns,
                                   const std::vector<std::int32_t>& taken, const std::string& ownPackage,
                                   const std::string& ownIos);

private:
    void Hide(State reason, std::string message);
    State state = State::Starting;
    std::int32_t pick = -1;
    std::string why;
};

} // namespace parkhaven
