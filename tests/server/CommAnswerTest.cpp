/*
 * Checks how a server answer, given as an optional HTTP status and a body, becomes one typed
 * result with a success flag, a message and either data or a problem. The body is deciphered if it
 * is marked encrypted, read as JSON, taken as an envelope of code, message and data if it is
 * wrapped, and its data is then mapped to the record asked for. A text result stops after the
 * deciphering. The keys are passed with each call, so the tests share only constants and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/BaseModel.h"
#include "server/transport/CommAnswer.h"

namespace {

using candrel::CommAnswerInput;

// The result type the record cases ask for. The defaults show through when an answer leaves a
// field out: null data is described as "0 0".
struct Reward {
  int servertime = 0;
  engine::Decimal money;
};
// Ties the JSON keys to the fields of the same names; written out, they come in the order listed
// here.
ENGINE_JSON_RECORD(Reward, servertime, money)

const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};
// Differs from kKeys in the key alone, for a body enciphered with a key the reader does not have.
const candrel::CipherKeys kOtherKeys{"a5f0c9e2a7b3d814", "1029384756473829"};

// Gives the Base64 text that an encrypted answer carries as its body.
std::string Encrypted(const std::string& text, const candrel::CipherKeys& keys = kKeys) {
  return candrel::AesCbcUtil::Encrypt(text, keys).text;
}

const std::string kOk = R"({"code":0,"message":"ok","data":{"servertime":1766000000,"money":0.30}})";
// A well-formed envelope whose code is not 0: a failure for a record result, but ordinary text for
// a text result.
const std::string kLimit = R"({"code":10000027,"message":"今日次数已用完","data":null})";

enum class Result { Record, Text };
// Unscoped so that the table can say POST and GET without a prefix.
enum Method { POST, GET };

// One answer and the outcome expected of it. The result type is a value here because a table row
// cannot carry a template argument; the loop turns it into one.
struct AnswerCase {
  const char* name;
  std::optional<int> status;
  std::string body;
  bool isEncryption;
  bool needWrap;
  Result result;
  Method method;
  bool success;
  std::string message;
  std::string data;  // Record: "servertime money" of the result; Text: the result's text
};

// Puts both fields into one string so that records and texts share the data column. The money
// keeps its digits, so 0.30 does not become 0.3.
std::string Describe(const Reward& reward) {
  return std::to_string(reward.servertime) + " " + reward.money.ToString();
}

TEST(CommAnswer, EachAnswerHasExactlyOneOutcomeWithTheMessageCallersRead) {
  using R = Result;
  // A status other than 200, or none, fails before the body counts, even with a valid envelope in
  // it. The request's method changes only the failure message: kLimit gives "10000027_今日次数已用完" for
  // POST and the bare message for GET, and the network and parse failures take the prefixes http_
  // and eee_ for POST. On success the message is "success", whatever the envelope says. Code 1e20
  // is a number but does not fit an int, so it is a parse failure.
  const std::vector<AnswerCase> cases = {
      // name                              status body                                  enc    wrap   result
      // method
      {"POST success", 200, Encrypted(kOk), true, true, R::Record, POST, true, "success", "1766000000 0.30"},
      {"GET success", 200, Encrypted(kOk), true, true, R::Record, GET, true, "success", "1766000000 0.30"},
      {"POST 500 valid envelope", 500, Encrypted(kOk), true, true, R::Record, POST, false, "http_网络错误",
       ""},
      {"GET 500 valid envelope", 500, Encrypted(kOk), true, true, R::Record, GET, false, "网络错误", ""},
      {"POST no answer", std::nullopt, "", true, true, R::Record, POST, false, "http_网络错误", ""},
      {"GET no answer", std::nullopt, "", true, true, R::Record, GET, false, "网络错误", ""},
      {"POST 201", 201, Encrypted(kOk), true, true, R::Record, POST, false, "http_网络错误", ""},
      {"GET 404", 404, "", true, true, R::Record, GET, false, "网络错误", ""},
      {"text result 500", 500, Encrypted(kOk), true, true, R::Text, POST, false, "http_网络错误", ""},
      {"POST server code", 200, Encrypted(kLimit), true, true, R::Record, POST, false,
       "10000027_今日次数已用完", ""},
      {"GET server code", 200, Encrypted(kLimit), true, true, R::Record, GET, false, "今日次数已用完", ""},
      {"POST negative code", 200, Encrypted(R"({"code":-1,"message":"x"})"), true, true, R::Record, POST,
       false, "-1_x", ""},
      {"GET code 0 says success", 200, Encrypted(R"({"code":0,"message":"ok"})"), true, true, R::Record, GET,
       true, "success", "0 0"},
      {"text result with code", 200, Encrypted(kLimit), true, true, R::Text, POST, true, "success", kLimit},
      {"text result unwrapped plain", 200, "not even JSON", false, true, R::Text, GET, true, "success",
       "not even JSON"},
      {"text result corrupt", 200, "{\"code\":0}", true, true, R::Text, POST, false, "eee_解析错误", ""},
      {"POST plain JSON", 200, kOk, true, true, R::Record, POST, false, "eee_解析错误", ""},
      {"GET plain JSON", 200, kOk, true, true, R::Record, GET, false, "解析错误", ""},
      {"empty body", 200, "", true, true, R::Record, POST, false, "eee_解析错误", ""},
      {"other key", 200, Encrypted(kOk, kOtherKeys), true, true, R::Record, POST, false, "eee_解析错误", ""},
      {"not JSON inside", 200, Encrypted("<html>"), true, true, R::Record, POST, false, "eee_解析错误", ""},
      {"envelope not an object", 200, Encrypted("[0]"), true, true, R::Record, GET, false, "解析错误", ""},
      {"code is text", 200, Encrypted(R"({"code":"x"})"), true, true, R::Record, POST, false, "eee_解析错误",
       ""},
      {"code too large", 200, Encrypted(R"({"code":1e20})"), true, true, R::Record, POST, false,
       "eee_解析错误", ""},
      {"data of the wrong shape", 200, Encrypted(R"({"code":0,"data":{"servertime":"late"}})"), true, true,
       R::Record, POST, false, "eee_解析错误", ""},
      // The envelope is read whole before its code counts.
      {"wrong shape with a code", 200, Encrypted(R"({"code":5,"message":"m","data":[1]})"), true, true,
       R::Record, POST, false, "eee_解析错误", ""},
      {"null data", 200, Encrypted(R"({"code":0,"message":"","data":null})"), true, true, R::Record, POST,
       true, "success", "0 0"},
      // Missing keys keep their defaults: code 0.
      {"empty envelope", 200, Encrypted("{}"), true, true, R::Record, POST, true, "success", "0 0"},
      {"unknown keys skipped", 200, Encrypted(R"({"code":0,"extra":[1],"data":{"servertime":7,"x":{}}})"),
       true, true, R::Record, GET, true, "success", "7 0"},
      {"unwrapped", 200, Encrypted(R"({"servertime":5,"money":12.345})"), true, false, R::Record, POST, true,
       "success", "5 12.345"},
      {"unwrapped bad shape", 200, Encrypted("[5]"), true, false, R::Record, POST, false, "eee_解析错误", ""},
      {"clear envelope", 200, kOk, false, true, R::Record, POST, true, "success", "1766000000 0.30"},
      {"clear envelope not JSON", 200, Encrypted(kOk), false, true, R::Record, GET, false, "解析错误", ""},
  };
  for (const AnswerCase& c : cases) {
    CommAnswerInput input;
    input.status = c.status;
    input.body = c.body;
    input.isEncryption = c.isEncryption;
    input.needWrap = c.needWrap;
    input.isGet = c.method == GET;
    bool success = false;
    std::string message, data, problem;
    // The result type is a template argument, so each kind needs its own call; the outcomes are
    // copied into common variables and checked once below.
    if (c.result == Result::Record) {
      auto result = candrel::ReadCommAnswer<Reward>(input, kKeys);
      success = result.success;
      message = result.message;
      problem = result.problem;
      // Data is there exactly when the answer succeeded, so a caller that has checked success may
      // dereference it.
      EXPECT_EQ(result.data.has_value(), result.success) << c.name;
      if (result.data) data = Describe(*result.data);
    } else {
      auto result = candrel::ReadCommAnswer<std::string>(input, kKeys);
      success = result.success;
      message = result.message;
      problem = result.problem;
      EXPECT_EQ(result.data.has_value(), result.success) << c.name;
      if (result.data) data = *result.data;
    }
    EXPECT_EQ(success, c.success) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(data, c.data) << c.name;
    // The problem is filled on every failure and empty on every success, while message is set in
    // both.
    EXPECT_EQ(problem.empty(), c.success) << c.name << ": " << problem;
  }
}

TEST(CommAnswer, MoneyIsReadFromTheNumbersOwnText) {
  // Encryption and wrapping are left at their defaults, with which an encrypted envelope is read.
  CommAnswerInput input;
  input.status = 200;
  const std::string body = Encrypted(R"({"code":0,"data":{"money":12345678901234567.89}})");
  input.body = body;
  auto result = candrel::ReadCommAnswer<Reward>(input, kKeys);
  ASSERT_TRUE(result.success) << result.problem;
  EXPECT_EQ(result.data->money.ToString(), "12345678901234567.89");
  // A double cannot hold this amount: at this size doubles are 2 apart, and the nearest is
  // 12345678901234568. Equality with that value would mean the number had passed through a double
  // on its way.
  EXPECT_NE(result.data->money, *engine::Decimal::Parse("12345678901234568"));
}

TEST(CommAnswer, TheGeneralValueTypeTakesTheTextAsAString) {
  CommAnswerInput input;
  input.status = 200;
  const std::string body = Encrypted(kLimit);
  input.body = body;
  // Asking for a JsonValue does not parse the answer: the deciphered envelope comes back whole as
  // one JSON string. Its code 10000027 is not looked at, so the result is a success, as with
  // std::string.
  auto result = candrel::ReadCommAnswer<engine::JsonValue>(input, kKeys);
  ASSERT_TRUE(result.success);
  ASSERT_TRUE(result.data->IsString());
  EXPECT_EQ(result.data->Text(), kLimit);
}

TEST(CommAnswer, TheUntypedOutcomeHandsOverTheEnvelopesDataAsJson) {
  CommAnswerInput input;
  input.status = 200;
  const std::string body = Encrypted(kOk);
  input.body = body;
  // The step before the data is mapped to a type: status, cipher and envelope have been dealt
  // with, and data is still JSON.
  candrel::CommAnswer answer = candrel::HandleAnswer(input, kKeys);
  ASSERT_TRUE(answer.success);
  // The money is written back as 0.30, with its last zero, so the number kept its own text through
  // parsing.
  EXPECT_EQ(engine::WriteJson(answer.data), R"({"servertime":1766000000,"money":0.30})");

  // The envelope itself maps both ways as a record.
  candrel::BaseModel<Reward> model;
  model.code = 3;
  model.message = "m";
  model.data.servertime = 9;
  // All three envelope keys are written, and so is the money that was never set, as 0.
  EXPECT_EQ(engine::ToJsonText(model), R"({"code":3,"message":"m","data":{"servertime":9,"money":0}})");
}

}  // namespace

namespace {

TEST(CommAnswer, TheProblemSaysWhereTheAnswerFailedButQuotesNothingOfIt) {
  // Each row fails at a later or earlier stage: in the envelope's data, in the envelope itself, or
  // before there is any JSON. The problem names the stage, the key and the types, or the byte
  // position, while the text sent stays out of it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"code":0,"data":{"servertime":"小明的秘密"}})",
       "the envelope's data: servertime: expected integer, got string"},
      {R"({"code":"小明的秘密"})", "the envelope: code: expected integer, got string"},
      {"小明的秘密", "the answer is not JSON: JSON error at byte 0 (line 1, column 1)"},
  };
  for (const auto& [plain, problem] : cases) {
    CommAnswerInput input;
    input.status = 200;
    const std::string body = Encrypted(plain);
    input.body = body;
    auto result = candrel::ReadCommAnswer<Reward>(input, kKeys);
    // Compared whole, so any piece of the answer added to the problem would fail the test.
    EXPECT_EQ(result.problem, problem);
  }
}

}  // namespace
