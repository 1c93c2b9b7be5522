/*
 * Fixed texts for naming events and their parameters, gathered in one struct so that callers share
 * a single spelling. DotManager::sendEvent passes an event name on unchanged, so an edited text
 * here would reach the service as a different event. Events and parameters have the same type, so
 * the compiler cannot tell one from the other when a call mixes them up.
 */
#pragma once
// The attribution service's standard event and parameter names.

#include <string_view>

namespace candrel {

// Holds no data of its own: the members are static constexpr and therefore implicitly inline, so
// the header can be included in many source files without a separate definition. Each view points
// at a string literal, which lives as long as the program, so it can be kept or passed on without
// a copy.
struct AFInAppEvents {
  // Events.
  static constexpr std::string_view LEVEL_ACHIEVED = "af_level_achieved";
  // This is the event; PAYMENT_INFO_AVAILIBLE below is a parameter with its own text.
  static constexpr std::string_view ADD_PAYMENT_INFO = "af_add_payment_info";
  static constexpr std::string_view ADD_TO_CART = "af_add_to_cart";
  // The text writes "wishlist" as one word, unlike the constant, so it cannot be derived from the
  // name.
  static constexpr std::string_view ADD_TO_WISH_LIST = "af_add_to_wishlist";
  static constexpr std::string_view COMPLETE_REGISTRATION = "af_complete_registration";
  static constexpr std::string_view TUTORIAL_COMPLETION = "af_tutorial_completion";
  static constexpr std::string_view INITIATED_CHECKOUT = "af_initiated_checkout";
  static constexpr std::string_view PURCHASE = "af_purchase";
  static constexpr std::string_view RATE = "af_rate";
  static constexpr std::string_view SEARCH = "af_search";
  // The constant is singular but its text is plural; the text is what counts when matching events.
  static constexpr std::string_view SPENT_CREDIT = "af_spent_credits";
  static constexpr std::string_view ACHIEVEMENT_UNLOCKED = "af_achievement_unlocked";
  static constexpr std::string_view CONTENT_VIEW = "af_content_view";
  static constexpr std::string_view TRAVEL_BOOKING = "af_travel_booking";
  static constexpr std::string_view SHARE = "af_share";
  static constexpr std::string_view INVITE = "af_invite";
  static constexpr std::string_view LOGIN = "af_login";
  static constexpr std::string_view RE_ENGAGE = "af_re_engage";
  static constexpr std::string_view UPDATE = "af_update";
  static constexpr std::string_view OPENED_FROM_PUSH_NOTIFICATION = "af_opened_from_push_notification";
  static constexpr std::string_view LOCATION_CHANGED = "af_location_changed";
  static constexpr std::string_view LOCATION_COORDINATES = "af_location_coordinates";
  static constexpr std::string_view ORDER_ID = "af_order_id";
  static constexpr std::string_view CUSTOMER_SEGMENT = "af_customer_segment";
  // Parameters.
  static constexpr std::string_view LEVEL = "af_level";
  static constexpr std::string_view SCORE = "af_score";
  static constexpr std::string_view SUCCESS = "af_success";
  static constexpr std::string_view PRICE = "af_price";
  static constexpr std::string_view CONTENT_TYPE = "af_content_type";
  static constexpr std::string_view CONTENT_ID = "af_content_id";
  static constexpr std::string_view CONTENT_LIST = "af_content_list";
  static constexpr std::string_view CURRENCY = "af_currency";
  static constexpr std::string_view QUANTITY = "af_quantity";
  // Code must use the constant exactly as spelled here; the text it stands for is
  // "af_registration_method".
  static constexpr std::string_view REGSITRATION_METHOD = "af_registration_method";
  // As above, the identifier and the text differ in spelling, and only the text leaves the
  // program.
  static constexpr std::string_view PAYMENT_INFO_AVAILIBLE = "af_payment_info_available";
  static constexpr std::string_view MAX_RATING_VALUE = "af_max_rating_value";
  static constexpr std::string_view RATING_VALUE = "af_rating_value";
  static constexpr std::string_view SEARCH_STRING = "af_search_string";
  // The A and B names are separate keys, so one event can carry two dates, and likewise two
  // destinations, without one replacing the other.
  static constexpr std::string_view DATE_A = "af_date_a";
  static constexpr std::string_view DATE_B = "af_date_b";
  static constexpr std::string_view DESTINATION_A = "af_destination_a";
  static constexpr std::string_view DESTINATION_B = "af_destination_b";
  static constexpr std::string_view DESCRIPTION = "af_description";
  // Upper case keeps this name, like LONG below, clear of the C++ keyword.
  static constexpr std::string_view CLASS = "af_class";
  static constexpr std::string_view EVENT_START = "af_event_start";
  static constexpr std::string_view EVENT_END = "af_event_end";
  static constexpr std::string_view LAT = "af_lat";
  static constexpr std::string_view LONG = "af_long";
  static constexpr std::string_view CUSTOMER_USER_ID = "af_customer_user_id";
  static constexpr std::string_view VALIDATED = "af_validated";
  static constexpr std::string_view REVENUE = "af_revenue";
  static constexpr std::string_view RECEIPT_ID = "af_receipt_id";
  // The numbered names say nothing about their content, so whoever sends one must keep its meaning
  // the same across events.
  static constexpr std::string_view PARAM_1 = "af_param_1";
  static constexpr std::string_view PARAM_2 = "af_param_2";
  static constexpr std::string_view PARAM_3 = "af_param_3";
  static constexpr std::string_view PARAM_4 = "af_param_4";
  static constexpr std::string_view PARAM_5 = "af_param_5";
  static constexpr std::string_view PARAM_6 = "af_param_6";
  static constexpr std::string_view PARAM_7 = "af_param_7";
  static constexpr std::string_view PARAM_8 = "af_param_8";
  static constexpr std::string_view PARAM_9 = "af_param_9";
  static constexpr std::string_view PARAM_10 = "af_param_10";
};

}  // namespace candrel
