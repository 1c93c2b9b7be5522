#pragma once
// The four UI layers under the root canvas "Canvas": Panel, Dialog, Tips and Notice, each a child
// canvas sorting at its LayerType value. A view put in a layer gets its own canvas, and every canvas
// below it adds the layer's base to its order. In the dialog layer a running order keeps each new
// dialog at least 10 above everything of the one opened before it, and its mask ("DialogMask") one
// below the dialog's own canvas.

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "framework/views/ViewTypes.h"

namespace candrel {

class LayerMgr : public engine::Component {
  ENGINE_COMPONENT(LayerMgr)
 public:
  static constexpr std::string_view kMaskName = "DialogMask";

  /// The manager of the current engine, on its own node "_LayerMgr", made on first access; null only
  /// without an engine.
  static LayerMgr* GetInstance();

  /// Makes the layer nodes under "Canvas" (logged when there is none: the layers are then roots).
  void LayerInit();
  /// Moves `node` into the layer and sorts its canvases (see the top of this file).
  void SetLayer(engine::Node* node, LayerType type);
  /// The dialog layer only: `isSet` resets the running order to 0, otherwise it falls by 10.
  void ClearLayer(LayerType type, bool isSet);

  /// The layer's node (made when missing).
  engine::Node* Layer(LayerType type);
  /// The running sorting order of the dialog layer.
  int lastSortingOrder() const { return lastSortingOrder_; }

 private:
  bool LayersAlive() const;

  engine::Handle<engine::Node> mParent;
  std::map<LayerType, engine::Handle<engine::Node>> mLayerDic;
  int lastSortingOrder_ = 0;
};

}  // namespace candrel
