// Path tweens: a node through a list of world points in straight lines, at constant speed.

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenCore.h"
#include "engine/time/TweenWorld.h"

namespace engine {
namespace detail {
namespace {

struct PathTween final : TweenCore {
  PathTween(Node* n, std::span<const Vec3> pts)
      : TweenCore(Kind::Path), node(n), points(pts.begin(), pts.end()) {
    path.reserve(points.size() + 1);
    lengths.reserve(points.size() + 1);
  }

  void Capture() override {
    const Vec3 start = node->position();
    path.clear();
    lengths.clear();
    path.push_back(start);
    for (const Vec3& p : points) path.push_back(relative ? start + p : p);
    double total = 0;
    lengths.push_back(0);
    for (size_t i = 1; i < path.size(); ++i) {
      total += Distance(path[i - 1], path[i]);
      lengths.push_back(total);
    }
  }
  void Apply(float eased, int64_t /*loop*/) override {
    if (path.size() < 2) {
      if (!path.empty()) node->SetPosition(path.back());
      return;
    }
    if (eased == 1.0f) {
      node->SetPosition(path.back());
      return;
    }
    const double total = lengths.back();
    const double distance = static_cast<double>(eased) * total;
    // The segment holding `distance`; beyond either end (overshooting eases) the end segment extends.
    size_t i =
        static_cast<size_t>(std::upper_bound(lengths.begin(), lengths.end(), distance) - lengths.begin());
    i = std::clamp<size_t>(i, 1, path.size() - 1) - 1;
    const double length = lengths[i + 1] - lengths[i];
    const float f = length > 0 ? static_cast<float>((distance - lengths[i]) / length) : 1.0f;
    node->SetPosition(LerpExact(path[i], path[i + 1], f));
  }

  Node* node;
  // From the block lists, like the tween itself: a path is made for every spark that flies.
  std::vector<Vec3, blockpool::Allocator<Vec3>> points;
  std::vector<Vec3, blockpool::Allocator<Vec3>> path;         // the start position, then the points
  std::vector<double, blockpool::Allocator<double>> lengths;  // distance along the path to each point
};

}  // namespace
}  // namespace detail

using detail::Register;
using detail::TweenWorld;

TweenRef DOPath(Node* node, std::vector<Vec3> points, float duration) {
  return DOPath(node, std::span<const Vec3>(points), duration);
}

TweenRef DOPath(Node* node, std::span<const Vec3> points, float duration) {
  if (node == nullptr) {
    LogError("DOPath: no node");
    return {};
  }
  if (points.empty()) LogWarning("DOPath: no points; the node stays where it is");
  auto core = std::make_unique<detail::PathTween>(node, points);
  return Register(TweenWorld::Of(node->engine().tweens()), std::move(core), node,
                  detail::Sanitize(duration, "DOPath", "duration"));
}

}  // namespace engine
