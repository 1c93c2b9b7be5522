// libFuzzer target for prefab trees: node trees in JSON, built through the component registry with the
// engine's built-in components, as the resource loader does for every prefab and scene. A tree that does
// not build must say why; one that builds is placed in the scene, run for a few frames with a tap
// through the UI, drawn into the UI list and destroyed, which must free it. Nested
// "prefab" references resolve against the shipped data folder.
// fuzz/CMakeLists.txt replays fuzz/corpus/Prefab through it as a test, or builds it with libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "engine/ui/UiDrawList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine* engine = [] {
    fuzzsupport::QuietLogs();
    engine::EngineSettings settings;
    settings.dataRoot = CANDREL_DATA_DIR;
    return new engine::Engine(std::move(settings));  // one engine for the process, as in the game
  }();

  engine::JsonValue document;
  std::string error;
  if (!engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), document, error)) {
    fuzzsupport::Note("not JSON: " + error);
    return 0;
  }
  std::unique_ptr<engine::Node> tree = engine->resources().BuildTree(document, error);
  if (!tree) {
    fuzzsupport::Note("refused: " + error);
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }

  engine::Node* placed = engine->Instantiate(*tree);
  if (placed == nullptr) std::abort();
  fuzzsupport::Note("built '" + placed->name() + "'");
  const engine::Handle<engine::Node> handle(placed);
  engine->Tick(1.0f / 60);
  engine->input().Push({engine::PointerPhase::Down, {360, 640}, 0});
  engine->Tick(1.0f / 60);
  engine->input().Push({engine::PointerPhase::Up, {360, 640}, 0});
  engine->Tick(1.0f / 60);
  engine::UiDrawList list;
  list.Build(*engine);
  engine->Destroy(placed);
  engine->Tick(1.0f / 60);
  if (handle.Get() != nullptr) std::abort();
  // Anything the tree made beside itself goes too, so that inputs do not pile up in the scene.
  engine->UnloadScene();
  engine->Tick(1.0f / 60);
  return 0;
}
