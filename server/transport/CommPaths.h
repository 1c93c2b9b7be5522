#pragma once
// The game server's paths, relative to its base URL; the client's calls and the local server both
// name them from here.

#include <string_view>

namespace candrel::CommPaths {

inline constexpr std::string_view URL_LOGIN = "en/user/login";
inline constexpr std::string_view URL_CONFIG = "en/user/config";
inline constexpr std::string_view URL_UPDATE_USER = "en/update/userinfo";
inline constexpr std::string_view URL_USER_DATA = "en/user/data";
inline constexpr std::string_view URL_GET_USER_DATA = "en/get/userdata";
inline constexpr std::string_view URL_USER_CACHE = "en/user/cache";
inline constexpr std::string_view URL_GET_USER_CACHE = "en/get/usercache";
inline constexpr std::string_view URL_SERVER = "en/get/servertime";
inline constexpr std::string_view URL_RESETUSER = "en/reset/user";
inline constexpr std::string_view URL_WD_CACHE = "en/set/userwithdraw";
inline constexpr std::string_view URL_WD_LIST = "en/get/userwithdraw";
inline constexpr std::string_view URL_CHECK_AD = "en/check/imp_callback";
inline constexpr std::string_view URL_SERVER_REWARD = "en/get/server_reward";

}  // namespace candrel::CommPaths
