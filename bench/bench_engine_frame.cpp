// One frame's update of a scene of many nodes, each running a sequence of actions and a timer:
// the engine's baseline cost per node and frame, with no renderer (the headless frame).
#include <benchmark/benchmark.h>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A scene of count nodes under one layer. Each node moves out and back, pulses, waits and calls a
// function, forever, and has a repeating quarter-second timer.
engine::Scene* buildScene(int count, long* calls) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < count; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(static_cast<float>(i % 540), static_cast<float>(i / 540));
        layer->addChild(node, i % 7);
        auto* move = engine::MoveBy::create(0.4f, engine::Vec2(20, 0));
        auto* sequence = engine::Sequence::create(
            {move, engine::ScaleTo::create(0.2f, 1.2f), move->reverse(), engine::ScaleTo::create(0.2f, 1.0f),
             engine::DelayTime::create(0.1f), engine::CallFunc::create([calls] { ++*calls; })});
        node->runAction(engine::RepeatForever::create(sequence));
        // Spread the timers' phases so not every timer fires in the same frame.
        node->schedule([calls](float) { ++*calls; }, 0.25f + static_cast<float>(i % 15) / 60.0f, "tick");
    }
    return scene;
}

void BM_EngineFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    long calls = 0;
    director->runWithScene(buildScene(count, &calls));
    // Warm up past the first frames (scene entry, first action steps).
    for (int i = 0; i < 120; ++i) {
        director->mainLoop(kFrame);
    }
    for (auto _ : state) {
        director->mainLoop(kFrame);
    }
    benchmark::DoNotOptimize(calls);
    // Time per node and frame (the counter is shown inverted: seconds per node).
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->reset();
}

BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Leaving a scene of count running nodes: every node's actions and timers are dropped. The cost per
// node should not grow with the number of nodes.
void BM_EngineTeardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    long calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director->reset();
        director->runWithScene(buildScene(count, &calls));
        director->mainLoop(kFrame);
        state.ResumeTiming();
        director->reset();
    }
    benchmark::DoNotOptimize(calls);
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineTeardown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
