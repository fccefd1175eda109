// A player that plays by itself: it taps the park's items and clicks the panels' buttons through
// the same script actions a script line runs, reads the prices the panels show, and buys by its
// policy. Used by `--autoplay POLICY` to see how fast the park grows and where it stalls.
#pragma once

#include "app/runner/ScriptActionType.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parkhaven::app {

enum class AutoplayPolicy {
    CheapestFirst, // buys the cheapest thing on offer, saving up for it when it costs more than the balance
    BestPayback,   // buys what pays its price back soonest: price / income the purchase adds
};

struct AutoplayPolicyInfo {
    const char* name;
    AutoplayPolicy policy;
    const char* help;
};
const std::vector<AutoplayPolicyInfo>& AutoplayPolicies();
std::optional<AutoplayPolicy> FindAutoplayPolicy(std::string_view name);
// "cheapest or payback", for messages.
std::string AutoplayPolicyNames();

// A number as the panels show it ("1500 ", "12.34 T(s)"), as a double; -1 when it is no such text.
double ParseShownAmount(std::string_view text);

class Autoplay {
public:
    explicit Autoplay(AutoplayPolicy chosen) : policy(chosen) {}

    // Before every frame: carries out the steps of its plan that are due. False (with `error`)
    // when a script action failed.
    bool BeforeFrame(ScriptContext& context, std::string& error);

    // Seconds of game time between two looks at the park's prices.
    static constexpr double lookEvery = 30.0;
    // Seconds between two taps or clicks.
    static constexpr double stepSeconds = 0.1;

    struct Offer {
        int item = 0;       // what is tapped to see it: an item number, or 103 for an island
        std::string button; // the buy button, as a script addresses it
        double price = 0;   // as the panel shows it (rounded by its short notation)
        bool affordable = false;
        double gain = 0; // coins a payment of the item's source brings more after the purchase
        int source = 0;  // a CoinSource
    };
    const std::vector<Offer>& LastOffers() const { return offers; }

private:
    using Step = std::function<bool(ScriptContext&, std::string&)>;
    void PlanLook(ScriptContext& context);
    void Decide(ScriptContext& context);
    bool Tap(ScriptContext& context, int item, std::string& error);
    bool Click(ScriptContext& context, const std::string& address, std::string& error);
    void ReadLevelPanel(ScriptContext& context, int item);
    void ReadOffice(ScriptContext& context);
    double Rate(ScriptContext& context, int source) const;
    double PaybackOf(ScriptContext& context, const Offer& offer) const;

    AutoplayPolicy policy;
    std::deque<Step> plan;
    double nextAt = 0; // game time of the next step
    double lookAt = 0; // game time of the next look
    bool switchSet = false;
    std::vector<Offer> offers;
    std::map<int, double> amounts; // the amount each item's panel showed last
    std::map<int, double> gains;   // coins a level adds to a payment, learned from the amounts
    std::map<int, bool> bought;    // bought since its last look
};

} // namespace parkhaven::app
