#include "PanelFixture.h"

#include "engine/Engine.h"

namespace parkhaven::testing {

PanelFixture::PanelFixture() = default;
PanelFixture::~PanelFixture() = default;

void PanelFixture::Start() {
    engine::Log::Instance().Clear();
    // Statics outlive a game screen; a fresh game starts without them.
    GameManager::isPanelOpen = false;
    GameManager::isMarketingActive = false;
    engine = std::make_unique<engine::Engine>(store, options);
    auto scene = std::make_unique<engine::Scene>("Panels");
    Build(*scene);
    engine->LoadScene(std::move(scene));
    engine->Step(1.0 / 50.0);
}

void PanelFixture::Step() {
    engine->Step(1.0 / 50.0);
}

} // namespace parkhaven::testing
