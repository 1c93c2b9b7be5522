/*
 * Keeps each record in an optional that is filled on the first read or replaced whole. Fields of
 * the evening record can also be set by name, through a table of member pointers.
 */
#include "economy/UserNetData.h"

#include <utility>

namespace candrel {

namespace {

struct IntField {
  std::string_view name;
  std::int32_t UserCache21::*field;
};
constexpr IntField kCache21Fields[] = {{"killEnemyCount", &UserCache21::killEnemyCount}};

}  // namespace

UserCache0& UserNetData::userCache0() {
  if (!mUserCache0) mUserCache0.emplace();
  return *mUserCache0;
}

// Null becomes a default record rather than an empty optional.
void UserNetData::SetUserCache0(std::optional<UserCache0> record) {
  mUserCache0 = record ? std::move(record) : std::optional<UserCache0>(UserCache0{});
}

UserCache21& UserNetData::userCache21() {
  if (!mUserCache21) mUserCache21.emplace();
  return *mUserCache21;
}

void UserNetData::SetUserCache21(std::optional<UserCache21> record) {
  mUserCache21 = record ? std::move(record) : std::optional<UserCache21>(UserCache21{});
}

void UserNetData::SaveUserCache21(std::string_view name, std::int32_t value) {
  // userCache21() runs only on a match, so an unknown name does not even create the record.
  for (const IntField& f : kCache21Fields)
    if (f.name == name) userCache21().*f.field = value;
}

}  // namespace candrel
