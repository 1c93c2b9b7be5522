#pragma once
// The game server's answer envelope: {"code": 0 for success or the failure code, "message": the
// server's text, "data": the call's result record, absent or null on failure}.

#include <span>
#include <string>

#include "engine/data/JsonRecord.h"

namespace candrel {

template <class T>
struct BaseModel {
  int code = 0;
  std::string message;
  T data{};
};

// The record mapping of every BaseModel<T>, found by argument-dependent lookup like the ones
// ENGINE_JSON_RECORD writes (that macro names one type, and this is a family of them).
template <class T>
const engine::JsonRecordInfo& EngineJsonRecordInfo(engine::JsonRecordTag<BaseModel<T>>) {
  using Model = BaseModel<T>;
  namespace detail = engine::json_detail;
  static const engine::JsonField fields[] = {
      {"code", &detail::ReadField<Model, &Model::code>, &detail::WriteField<Model, &Model::code>},
      {"message", &detail::ReadField<Model, &Model::message>, &detail::WriteField<Model, &Model::message>},
      {"data", &detail::ReadField<Model, &Model::data>, &detail::WriteField<Model, &Model::data>},
  };
  static const engine::JsonRecordInfo info{"BaseModel", std::span<const engine::JsonField>(fields), nullptr,
                                           nullptr};
  return info;
}

}  // namespace candrel
