// Sends a car onto one of the entry roads every 10 seconds once the park's traffic runs, and the
// first run's tutorial car, which the follow camera tracks.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace parkhaven {

class CarSpawner final : public engine::BehaviourOf<CarSpawner> {
public:
    static constexpr const char* spawnTimer = "Create";
    static constexpr double period = 10.0;

    engine::Ref<engine::Object> cam; // the follow camera's object
    engine::Ref<engine::Object> car; // the car template
    std::vector<engine::Ref<engine::Object>> entrypaths;

    void OnEnable() override;
    void VisitRefs(engine::RefVisitor& v) override { v(cam, car, entrypaths); }

    // Sends one car; returns it (nullptr without a template or roads).
    engine::Object* Create();
    // Sends the first run's tutorial car, named "Tutorial".
    void CreateTutorialCar();
    engine::Sequence wait();
};

} // namespace parkhaven
