// Node transform tweens: world and local position (all axes or one), local scale, rotation.

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenCore.h"
#include "engine/time/TweenWorld.h"

namespace engine {
namespace detail {
namespace {

// Runs tweens that take one transform property of a node from one Vec3 to another. The DO
// functions choose the property and axis, and NodeTweenOf registers a NodeTween with the world of
// the node's engine. Capture or MakeFrom settles the two ends, then Apply blends between them and
// writes the result to the node. A tween of a single axis uses only that component of its vectors.
float Axis(Vec3 v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
void SetAxis(Vec3& v, int axis, float value) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

enum class NodeProp : uint8_t { Position, LocalPosition, LocalScale, LocalEuler, Euler };

struct NodeTween final : TweenCore {
  NodeTween(Node* n, NodeProp p, int a, Vec3 end)
      : TweenCore(Kind::Node), node(n), prop(p), axis(a), to(end) {}

  Vec3 Read() const {
    switch (prop) {
      case NodeProp::Position:
        return node->position();
      case NodeProp::LocalPosition:
        return node->localPosition();
      case NodeProp::LocalScale:
        return node->localScale();
      case NodeProp::LocalEuler:
        return node->localEulerAngles();
      case NodeProp::Euler:
        return node->eulerAngles();
    }
    return {};
  }
  void Write(Vec3 v) {
    switch (prop) {
      case NodeProp::Position:
        node->SetPosition(v);
        break;
      case NodeProp::LocalPosition:
        node->SetLocalPosition(v);
        break;
      case NodeProp::LocalScale:
        node->SetLocalScale(v);
        break;
      case NodeProp::LocalEuler:
        node->SetLocalEulerAngles(v);
        break;
      case NodeProp::Euler:
        node->SetEulerAngles(v);
        break;
    }
  }
  // Writes all of v, or only its `axis` component. The other two are read from the node at this
  // moment, not remembered from the start, so DOMoveX and DOMoveY can run on one node without
  // undoing each other.
  void WriteValue(Vec3 v) {
    if (axis < 0) {
      Write(v);
      return;
    }
    Vec3 current = Read();
    SetAxis(current, axis, Axis(v, axis));
    Write(current);
  }

  void Capture() override {
    // MakeFrom has already settled both ends. Going on with `relative` set would add the start to
    // a `to` that is already absolute.
    if (fromApplied) return;
    from = Read();
    // `to` changes here from an offset to an absolute value: a start of 2 and an offset of 3 give
    // 5.
    if (relative) to = from + to;
  }
  void Apply(float eased, int64_t loop) override {
    // Each incremental loop carries on where the last one ended: from 0 to 10, loop 2 at eased 0.5
    // writes 0 + 10 * 2.5 = 25. Loop 0 takes the other branch.
    if (loopType == LoopType::Incremental && loop > 0) {
      WriteValue(from + (to - from) * (static_cast<float>(loop) + eased));
    } else {
      WriteValue(LerpExact(from, to, eased));
    }
  }
  // The current value becomes the end, and the node jumps to the start value at once. With the
  // node at 5 and `to` at 2, the tween runs from 2 to 5, or from 7 to 5 when relative.
  bool MakeFrom(bool isRelative) override {
    const Vec3 current = Read();
    from = isRelative ? current + to : to;
    to = current;
    fromApplied = true;
    WriteValue(from);
    return true;
  }

  // Not owned. Read and Write use it unchecked, so the target must be known to be alive before
  // they run, as TweenRef::From makes sure for MakeFrom.
  Node* node;
  NodeProp prop;
  int axis;  // -1: all three
  Vec3 from;
  // The requested end, or an offset from the start, until Capture or MakeFrom settles it.
  Vec3 to;
};

// A null node is logged and gives an empty handle. `what` only names the calling function in log
// messages.
TweenRef NodeTweenOf(Node* node, NodeProp prop, int axis, Vec3 to, float duration, const char* what) {
  if (node == nullptr) {
    LogError(std::string(what) + ": no node");
    return {};
  }
  auto core = std::make_unique<NodeTween>(node, prop, axis, to);
  return Register(TweenWorld::Of(node->engine().tweens()), std::move(core), node,
                  Sanitize(duration, what, "duration"));
}

}  // namespace
}  // namespace detail

using detail::NodeProp;
using detail::NodeTweenOf;

TweenRef DOMove(Node* node, Vec3 to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::Position, -1, to, duration, "DOMove");
}
// The zeros for y and z never reach the node, because axis 0 makes WriteValue keep the node's own.
TweenRef DOMoveX(Node* node, float to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::Position, 0, {to, 0, 0}, duration, "DOMoveX");
}
TweenRef DOMoveY(Node* node, float to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::Position, 1, {0, to, 0}, duration, "DOMoveY");
}
TweenRef DOLocalMove(Node* node, Vec3 to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalPosition, -1, to, duration, "DOLocalMove");
}
TweenRef DOLocalMoveX(Node* node, float to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalPosition, 0, {to, 0, 0}, duration, "DOLocalMoveX");
}
TweenRef DOLocalMoveY(Node* node, float to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalPosition, 1, {0, to, 0}, duration, "DOLocalMoveY");
}
TweenRef DOScale(Node* node, Vec3 to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalScale, -1, to, duration, "DOScale");
}
TweenRef DOScale(Node* node, float to, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalScale, -1, {to, to, to}, duration, "DOScale");
}
// Angles are blended as plain numbers for each component, with no search for the shorter way
// round: going from 350 to 10 passes 180 at eased 0.5.
TweenRef DOLocalRotate(Node* node, Vec3 eulerTo, float duration) {
  return NodeTweenOf(node, detail::NodeProp::LocalEuler, -1, eulerTo, duration, "DOLocalRotate");
}
TweenRef DORotate(Node* node, Vec3 eulerTo, float duration) {
  return NodeTweenOf(node, detail::NodeProp::Euler, -1, eulerTo, duration, "DORotate");
}

}  // namespace engine
