/*
 * Fills one promotion slot with another app's picture and opens that app's store page on a click.
 * Start checks the sheet id and the connection, then Data runs over several frames: it downloads
 * the feed, lets EligibleRows filter it, draws a row at random and downloads its picture. The
 * slots keep clear of one another through the row numbers held by ParkController. Each step
 * records its State, and the image stays hidden until the picture has arrived.
 */
#include "services/CrossPromoGoogleSheet.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/device/ServiceSettings.h"
#include "engine/net/JsonView.h"
#include "engine/net/PageStart.h"
#include "engine/net/WebAddress.h"
#include "engine/scene/Scene.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Widgets.h"
#include "park/ParkController.h"

#include <algorithm>
#include <cctype>

namespace parkhaven {

namespace {
// The service's own fields come first in each entry; the sheet's columns follow.
constexpr std::size_t ownFields = 6;

// The id becomes part of an address, so a character such as / or ? that would change its path is
// refused. The unsigned char matters, as isalnum is undefined for negative values.
bool IsSheetId(const std::string& id) {
    return !id.empty() && id.size() <= 200 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}
} // namespace

const char* CrossPromoGoogleSheet::StateName(State s) {
    switch (s) {
    case State::Starting:
        return "starting";
    case State::NoSheet:
        return "noSheet";
    case State::Offline:
        return "offline";
    case State::NoMarker:
        return "noMarker";
    case State::Downloading:
        return "downloading";
    case State::BadFeed:
        return "badFeed";
    case State::NoRow:
        return "noRow";
    case State::BadRow:
        return "badRow";
    case State::Picture:
        return "picture";
    case State::PictureFailed:
        return "pictureFailed";
    case State::Shown:
        return "shown";
    }
    return "";
}

void CrossPromoGoogleSheet::Hide(State reason, std::string message) {
    state = reason;
    why = std::move(message);
    if (engine::Image* image = Web_image.Get()) {
        image->GetObject()->SetActive(false);
    }
    if (!why.empty()) {
        engine::Log::Info("Cross-promotion slot " + std::to_string(ID) + " stays hidden: " + why);
    }
}

void CrossPromoGoogleSheet::Start() {
    engine::Image* image = Web_image.Get();
    if (image) {
        if (engine::Object* badge = image->GetObject()->Child(0)) {
            if (auto* picture = badge->GetComponent<engine::Image>()) {
                picture->sprite = Android;
            }
        }
        image->GetObject()->SetActive(false);
    }
    const engine::ServiceSettings& services = GetEngine().Services();
    // The slot's own id wins over the one in the service settings.
    const std::string sheet = SheetID.empty() ? services.feedSheetId : SheetID;
    if (!IsSheetId(sheet)) {
        Hide(State::NoSheet,
             sheet.empty() ? "no sheet id is set" : "the sheet id '" + sheet + "' is not an id");
        return;
    }
    SheetUrl = services.feedBaseAddress + sheet + "/od6/public/values?alt=json";
    engine::Log::Info(SheetUrl);

    // Through the controller, so that the slots starting in one frame share one check.
    ParkController* gm = ParkController::Of(GetScene());
    const std::string page = gm ? gm->GetHtmlFromUri(services.probeAddress)
                                : engine::PageStart(GetEngine().GetHttp(), services.probeAddress, 80);
    if (page.empty()) {
        state = State::Offline;
        engine::Log::Info("<color=red>Connection Not Found</color>");
        return;
    }
    if (page.find(services.probeMarker) == std::string::npos) {
        state = State::NoMarker;
        return;
    }
    engine::Log::Info("<color=green>Connection Found</color>");
    StartSequence(Data());
}

void CrossPromoGoogleSheet::OnDestroy() {
    if (Link) {
        // Link holds whichever request was started last, the feed's or the picture's.
        Link->Cancel();
    }
}

CrossPromoGoogleSheet::Candidates CrossPromoGoogleSheet::EligibleRows(const engine::JsonReader::Tree& feed,
                                                                      std::int32_t columns,
                                                                      const std::vector<std::int32_t>& taken,
                                                                      const std::string& ownPackage,
                                                                      const std::string& ownIos) {
    Candidates c;
    // row[1] and row[2] are read below, so narrower rows would be read out of bounds; the test
    // also keeps a negative count from turning into a huge width.
    if (columns < 3) {
        c.why = "a sheet needs at least 3 columns, not " + std::to_string(columns);
        return c;
    }
    const auto width = static_cast<std::size_t>(columns);
    const engine::JsonView entries = engine::JsonView(feed).Member("feed").Member("entry");
    if (!entries.IsArray()) {
        c.why = "the feed has no list of entries";
        return c;
    }
    int disabled = 0, shortRows = 0, excluded = 0;
    // One place per feed entry, so a row number means the same in table, rows and taken. Skipped
    // entries stay empty: with entry 1 disabled out of three, rows is 0 and 2 and table[1] is
    // empty.
    c.table.resize(entries.Count());
    for (std::size_t i = 0; i < entries.Count(); ++i) {
        const engine::JsonView entry = entries.At(i);
        // With 5 columns an entry needs 6 + 5 = 11 members.
        if (!entry.IsObject() || entry.Count() < ownFields + width) {
            ++shortRows;
            continue;
        }
        // The last column switches the row on, and only the exact text TRUE does so; for 5 columns
        // it is member 10.
        if (entry.At(ownFields + width - 1).Member("$t").Text() != "TRUE") {
            ++disabled;
            continue;
        }
        std::vector<std::string>& row = c.table[i];
        for (std::size_t col = 0; col < width; ++col) {
            row.push_back(entry.At(ownFields + col).Member("$t").Text());
        }
        const auto index = static_cast<std::int32_t>(i);
        // An empty iOS id of this app is not compared, or it would exclude the rows whose third
        // column is blank.
        if (std::find(taken.begin(), taken.end(), index) != taken.end() || row[1] == ownPackage ||
            (!ownIos.empty() && row[2] == ownIos)) {
            ++excluded;
            continue;
        }
        c.rows.push_back(index);
    }
    if (c.rows.empty()) {
        c.why = "no row to show (" + std::to_string(entries.Count()) + " rows: " + std::to_string(disabled) +
                " disabled, " + std::to_string(shortRows) + " short, " + std::to_string(excluded) +
                " this app's or on another slot)";
    }
    return c;
}

engine::Sequence CrossPromoGoogleSheet::Data() {
    state = State::Downloading;
    engine::HttpClient& http = GetEngine().GetHttp();
    Link = http.DownloadText(SheetUrl);
    // Gives the frame back while waiting, so the game keeps running during the download.
    while (!Link->IsDone()) {
        co_await engine::NextFrame{};
    }
    if (!Link->Response().Ok() || Link->Response().status < 200 || Link->Response().status > 299) {
        Hide(State::BadFeed, "the feed did not arrive (" +
                                 std::string(engine::ToString(Link->Response().outcome)) + ", status " +
                                 std::to_string(Link->Response().status) + ")");
        co_return;
    }
    std::string error;
    itemdata = engine::JsonReader::Parse(Link->Response().body, error);
    if (!itemdata) {
        Hide(State::BadFeed, "the feed is not JSON: " + error);
        co_return;
    }

    // Looked up after the wait, since frames have passed since Start; without a running park, no
    // row counts as taken.
    ParkController* gm = ParkController::Running();
    std::vector<std::int32_t> taken;
    if (gm) {
        taken = {gm->PromoIcon(1), gm->PromoIcon(2), gm->PromoIcon(3)};
    }
    Candidates c = EligibleRows(*itemdata, noOfColumns, taken, GetEngine().GetDevice().PackageId(),
                                gm ? gm->OwnStoreId() : std::string());
    data = std::move(c.table);
    // Counts the cells of the filled rows, excluded ones too: 4 such rows of 5 columns give 20.
    temp = static_cast<std::int32_t>(
               std::count_if(data.begin(), data.end(), [](const auto& r) { return !r.empty(); })) *
           noOfColumns;
    if (c.rows.empty()) {
        Hide(State::NoRow, c.why);
        co_return;
    }
    // The upper bound is exclusive, so 3 rows give 0 to 2; rows is known not to be empty here.
    pick = c.rows[static_cast<std::size_t>(GetRandom().Range(0, static_cast<std::int32_t>(c.rows.size())))];
    if (gm) {
        // Claimed with no wait since the taken rows were read, so another slot's sequence cannot
        // draw the same row in between. The claim stays when a later step fails.
        gm->SetPromoIcon(ID, pick);
    }
    const std::vector<std::string>& row = data[static_cast<std::size_t>(pick)];
    // The sheet's text is checked before use: the first column is downloaded from, the second ends
    // up in a store address.
    if (!engine::WebAddress::IsWebAddress(row[0])) {
        Hide(State::BadRow, "row " + std::to_string(pick) + " has no picture address");
        co_return;
    }
    if (!engine::Device::IsValidPackageId(row[1])) {
        Hide(State::BadRow, "row " + std::to_string(pick) + " has no valid package id");
        co_return;
    }

    state = State::Picture;
    Link = http.DownloadImage(row[0]);
    while (!Link->IsDone()) {
        co_await engine::NextFrame{};
    }
    const engine::Texture* picture = Link->Image();
    // Null when the download failed or the data made no picture; the message prefers the image
    // error and falls back to the response's.
    if (!picture) {
        Hide(State::PictureFailed,
             "the picture did not arrive: " +
                 (Link->ImageError().empty() ? Link->Response().error : Link->ImageError()));
        co_return;
    }
    // Slot 2 registers crosspromo2, so the slots do not replace one another's pictures.
    tempPic = "crosspromo" + std::to_string(ID);
    engine::SpriteLibrary::Instance().RegisterPicture(tempPic, *picture);
    if (engine::Image* image = Web_image.Get()) {
        image->sprite = tempPic;
        image->GetObject()->SetActive(true);
        for (std::size_t i = 0; i < 2; ++i) {
            if (engine::Object* child = image->GetObject()->Child(i)) {
                child->SetActive(true);
            }
        }
    }
    // Set last: until then OnClickButton finds it empty and does nothing.
    link = row[1];
    state = State::Shown;
}

void CrossPromoGoogleSheet::OnClickButton() {
    if (link.empty()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    const std::string address = engine::Device::StorePageAddress(engine.Services().storePageAddress, link);
    if (!address.empty()) {
        engine.GetDevice().OpenAddress(address);
    }
}

} // namespace parkhaven
