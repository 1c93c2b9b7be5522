#pragma once
// The deployment settings: which game servers the client talks to and with which application ids and
// keys, the package id it names itself by, and the addresses shown to the player (support e-mail,
// user agreement, privacy policy). They come from data/settings.json, laid over by the player's
// settings file and then the command line; a document may give any subset of the keys, and what it
// leaves out keeps the value from below. Nothing here logs, echoes or saves a key, the IV or the WeChat
// secret: errors name the field, never its value.

#include <string>
#include <string_view>

#include "engine/data/JsonRecord.h"

namespace candrel {

/// One deployment of the game server.
struct ServerSettings {
  std::string url;  // the server's origin, "https://host[:port]"; plain http only on 127.0.0.1 or localhost
  int app_id = 0;   // the application id the server knows this game by
  std::string key;  // the application's cipher key: 16 lowercase hexadecimal characters
};
ENGINE_JSON_RECORD(ServerSettings, url, app_id, key)

/// The advert placements of the mediation account, and how the desktop's simulated mediation service
/// behaves (the only one whose fill and timing are ours to choose).
struct AdSettings {
  std::string reward_id;            // the rewarded video
  std::string interstitial_pic_id;  // the picture interstitial shown when dialogs close
  std::string interstitial_id;      // the video interstitial
  std::string banner_id;
  std::string native_id;
  int sim_fill_rate = 90;         // percent of the simulated service's loads that fill
  double sim_load_seconds = 1.5;  // how long a simulated load takes
  double sim_video_seconds = 15;  // a simulated rewarded video's length
  double sim_interstitial_seconds = 5;
};
ENGINE_JSON_RECORD(AdSettings, reward_id, interstitial_pic_id, interstitial_id, banner_id, native_id,
                   sim_fill_rate, sim_load_seconds, sim_video_seconds, sim_interstitial_seconds)

/// What the desktop build carries in place of the phone app's resources (the native side's values).
struct NativeSettings {
  std::string channel;    // the distribution channel; empty: none (the game then says "toutiao")
  std::string wx_id;      // the WeChat application id
  std::string wx_secret;  // the WeChat application secret: only ever sent to the OAuth web API
  /// The base URL of WeChat's OAuth web API; empty: the game server in use, which serves a stand-in.
  std::string wx_api;
};
ENGINE_JSON_RECORD(NativeSettings, channel, wx_id, wx_secret, wx_api)

/// The analytics and attribution services' credentials. Both are secret: never logged or saved.
struct AnalyticsSettings {
  std::string project_id;           // the analytics project: 32 hexadecimal characters (empty: none)
  std::string attribution_dev_key;  // the attribution service's developer key (empty: none)
};
ENGINE_JSON_RECORD(AnalyticsSettings, project_id, attribution_dev_key)

/// How the game sees the device's network.
struct NetworkSettings {
  bool force_offline = false;  // the device reads as having no network (to try the no-network blocker)
};
ENGINE_JSON_RECORD(NetworkSettings, force_offline)

struct GameSettings {
  ServerSettings release;      // the production server (saved switch ServerRelease on)
  ServerSettings test;         // the test server
  std::string iv;              // the cipher's IV, shared by both servers: 16 decimal digits
  std::string package_id;      // sent as "Pkg-Name"; empty: the platform's own package id
  std::string support_email;   // shown to refused players and behind the settings dialog's mail button
  std::string user_agreement;  // web address of the user agreement
  std::string privacy_policy;  // web address of the privacy policy
  /// When set, the base URL of whichever server is in use (the command line's --server, or the
  /// in-process local server's address).
  std::string server_url;
  AdSettings ads;
  NativeSettings native;
  AnalyticsSettings analytics;
  NetworkSettings network;
};
ENGINE_JSON_RECORD(GameSettings, release, test, iv, package_id, support_email, user_agreement, privacy_policy,
                   server_url, ads, native, analytics, network)

/// Empty when `url` is a usable base URL: http or https, a host, an optional port from 1 to 65535, an
/// optional path, no user, query or fragment; plain http only for 127.0.0.1 and localhost. Otherwise
/// what is wrong with it (the URL is not secret, so it may be quoted).
std::string BaseUrlProblem(std::string_view url);

/// Empty when every setting is usable; otherwise the first problem, "field: what is wrong".
std::string SettingsProblem(const GameSettings& settings);

/// Lays the JSON document `text` over `settings`: the keys it gives replace those values, the rest
/// stay. The result must be usable as a whole. On failure `settings` is untouched and `error` says
/// "<source>: <field path>: what is wrong" (or the JSON syntax error), never quoting a key or the IV.
bool LayGameSettings(std::string_view text, std::string_view source, GameSettings& settings,
                     std::string& error);

}  // namespace candrel
