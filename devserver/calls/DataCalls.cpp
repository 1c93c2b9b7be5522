/*
 * Keeps each user's key/value data and hour-limited cache tables, and serves configuration
 * documents by key. The user calls resolve the caller through FindCaller first, then check the
 * request, and reach for the stored data last, so a save refused here writes none of its entries.
 * A cache save stamps the server's clock, and the cache read combines that stamp with the saved
 * hour to decide whether the table still counts. The configuration call looks up no user and
 * answers from the documents held in the context.
 */
#include "devserver/calls/DataCalls.h"

#include <optional>
#include <string>
#include <vector>

#include "devserver/calls/UserCalls.h"
#include "server/records/CommConfigInfo.h"

namespace candrel::devserver {
namespace {

constexpr int kHoursPerDay = 24;

// The entries of a save, or nullopt (with the refusal) when one has no key.
std::optional<std::vector<StoredEntry>> Entries(const std::vector<UserData>& data, const CallContext& ctx,
                                                Envelope& refusal) {
  std::vector<StoredEntry> entries;
  for (const UserData& item : data) {
    // An absent key and an empty one are refused alike. The first such entry rejects the whole
    // list, so the callers never store part of a save.
    if (!item.data_k || item.data_k->empty()) {
      refusal = ctx.Refuse(ServerCodes::kBadParameters, "缺少数据键", "an entry without a key");
      return std::nullopt;
    }
    // Only the key is mandatory: an entry without a value is stored as empty text.
    entries.push_back({*item.data_k, item.data_v.value_or("")});
  }
  return entries;
}

std::vector<UserData> ToWire(const std::vector<StoredEntry>& entries) {
  std::vector<UserData> data;
  for (const StoredEntry& entry : entries) data.push_back({entry.key, entry.value});
  return data;
}

// One "name=value" of the query text, or nullopt when it is absent.
std::optional<std::string_view> QueryValue(std::string_view query, std::string_view name) {
  // For "key=newvalue&app_id=7" the first round cuts off "key=newvalue" and leaves "app_id=7";
  // without a further '&' the rest becomes empty and the loop ends. Values are returned as
  // written, with no percent-decoding, and are views into `query`, whose text must outlive them.
  while (!query.empty()) {
    const auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const auto eq = pair.find('=');
    // A pair without '=' is skipped, and the first pair of that name wins. The split is at the
    // first '=', so a value may itself contain one.
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
  }
  return std::nullopt;
}

}  // namespace

Envelope SaveUserDataCall(const UserDataSaveRequest& request, const CallContext& ctx) {
  Envelope refusal;
  auto user = FindCaller(ctx, request.user_id, request.app_id, refusal);
  if (!user) return refusal;
  auto entries = Entries(request.data, ctx, refusal);
  if (!entries) return refusal;
  std::string error;
  if (!ctx.storage.SaveData(user->id, *entries, error)) return ctx.StorageFailed(error);
  // Counts the entries sent, so two entries with the same key count as 2.
  return Success(SaveAnswer{static_cast<int>(entries->size())});
}

Envelope GetUserDataCall(const UserDataGetRequest& request, const CallContext& ctx) {
  Envelope refusal;
  auto user = FindCaller(ctx, request.user_id, request.app_id, refusal);
  if (!user) return refusal;
  std::string error;
  auto entries = ctx.storage.GetData(user->id, request.key, error);
  if (!entries) return ctx.StorageFailed(error);
  return Success(UserDataGetResponse{request.user_id, ctx.appId, ToWire(*entries)});
}

Envelope SaveCacheCall(const CacheUserSaveRequest& request, const CallContext& ctx) {
  Envelope refusal;
  auto user = FindCaller(ctx, request.user_id, request.app_id, refusal);
  if (!user) return refusal;
  if (!request.table_name || request.table_name->empty()) {
    return ctx.Refuse(ServerCodes::kBadParameters, "缺少表名", "a cache save without a table name");
  }
  // NextHourAfter adds the hour to the start of a day, so it has to stay within 0..23 for the
  // expiry to fall on the intended day.
  if (request.hour < 0 || request.hour >= kHoursPerDay) {
    return ctx.Refuse(ServerCodes::kBadParameters, "时间参数错误",
                      "a cache save with hour " + std::to_string(request.hour));
  }
  auto entries = Entries(request.data, ctx, refusal);
  if (!entries) return refusal;
  std::string error;
  if (!ctx.storage.SaveCache(user->id, *request.table_name, {*entries, request.hour, ctx.now}, error)) {
    return ctx.StorageFailed(error);
  }
  return Success(SaveAnswer{static_cast<int>(entries->size())});
}

Envelope GetCacheCall(const CacheUserGetRequest& request, const CallContext& ctx) {
  Envelope refusal;
  auto user = FindCaller(ctx, request.user_id, request.app_id, refusal);
  if (!user) return refusal;
  if (!request.table_name || request.table_name->empty()) {
    return ctx.Refuse(ServerCodes::kBadParameters, "缺少表名", "a cache read without a table name");
  }
  std::string error;
  auto cache = ctx.storage.GetCache(user->id, *request.table_name, error);
  if (!cache) return ctx.StorageFailed(error);
  CacheUserGetResponse answer{request.user_id, ctx.appId, {}};
  // The outer optional was the storage's success; the inner one is empty when there is no such
  // table. Saved at 10:00 with hour 9, a table lasts until 09:00 the next day; with hour 12 it
  // lasts two hours. A missing or expired table is still a success, with empty data.
  if (*cache && ctx.now < NextHourAfter((*cache)->savedAt, (*cache)->hour, ctx.rules.utcOffsetSeconds)) {
    answer.data = ToWire((*cache)->entries);
  }
  return Success(answer);
}

Envelope ConfigCall(std::string_view query, const CallContext& ctx) {
  const auto key = QueryValue(query, "key");
  if (!key || key->empty()) {
    return ctx.Refuse(ServerCodes::kBadParameters, "缺少配置键", "a configuration fetch without a key");
  }
  // The query may leave app_id out. When present it is compared as text, so "07" does not match
  // application 7.
  if (const auto appId = QueryValue(query, "app_id"); appId && *appId != std::to_string(ctx.appId)) {
    return ctx.Refuse(ServerCodes::kBadParameters, "应用不符", "the query names another application");
  }
  auto it = ctx.configs.texts.find(*key);
  if (it == ctx.configs.texts.end()) {
    return ctx.Refuse(ServerCodes::kUnknownConfig, "配置不存在", "no configuration document of that key");
  }
  return Success(CommConfigInfo{it->second, ""});
}

}  // namespace candrel::devserver
