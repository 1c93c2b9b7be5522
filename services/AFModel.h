#pragma once
// The attribution service's answer: where this install came from.

#include <string>

namespace candrel {

struct AFModel {
  std::string af_channel;
  std::string media_source;
  std::string campaign;
  std::string campaign_id;
  std::string af_adset;
  std::string af_adset_id;
  std::string af_siteid;
  std::string af_status;
  std::string af_ad;
  std::string ad_id;
  bool is_first_launch = false;
};

}  // namespace candrel
