/*
 * Checks how a voice is chosen, listed, tried out and saved, using FakeSpeechEngine and a
 * temporary Config.ini. The fake's settings stand for the state of the machine: no engine, no
 * sound output, or a given voice list. Its `calls` log then shows what the functions asked of the
 * engine and in which order, so an added or reordered engine call fails these tests. The message
 * texts are compared word for word.
 */
#include "platform/speech/voice_choice.h"

#include <gtest/gtest.h>

#include "core/config/ini.h"
#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz::platform {
namespace {

using testing::TempFolder;
using Calls = std::vector<std::string>;

constexpr char kMandarin[] = "Chinese (Mandarin, latin as Pinyin)";

// The order of preference is the stored name, then kMandarin, then VoiceMissing. With "Greek" and
// kMandarin listed and a Microsoft voice stored, the stored name is not found and kMandarin is
// selected.
TEST(PreparePopupVoice, StoredVoiceThenBuiltInThenMessage) {
  const struct {
    const char* name;
    const char* stored;  // nullptr: no "语音库名称" in Config.ini
    std::vector<std::string> voices;
    PopupVoice outcome;
    const char* selected;  // nullptr: no voice selected
  } cases[] = {
      {"stored voice listed",
       "English (Great Britain)",
       {kMandarin, "English (Great Britain)"},
       PopupVoice::Ready,
       "English (Great Britain)"},
      {"nothing stored: the built-in voice",
       nullptr,
       {"English (Great Britain)", kMandarin},
       PopupVoice::Ready,
       kMandarin},
      {"stored voice gone",
       "Microsoft Simplified Chinese",
       {"Greek", kMandarin},
       PopupVoice::Ready,
       kMandarin},
      {"names compare exactly",
       "english (great britain)",
       {"English (Great Britain)", kMandarin},
       PopupVoice::Ready,
       kMandarin},
      {"neither installed",
       "Microsoft Simplified Chinese",
       {"Greek", "English (Great Britain)"},
       PopupVoice::VoiceMissing,
       nullptr},
      {"no voices at all", nullptr, {}, PopupVoice::VoiceMissing, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so a name stored by one case cannot reach the next.
    TempFolder folder;
    const ProgramConfig config(folder.File("Config.ini"));
    // Skipping the write leaves the key absent, which is a different case from an empty name.
    if (c.stored) {
      ASSERT_TRUE(config.SetVoiceName(c.stored).ok);
    }
    FakeSpeechEngine voice;
    voice.voices = c.voices;
    EXPECT_EQ(PreparePopupVoice(voice, config), c.outcome);
    // The whole log is compared, so volume and rate are set before the voices are listed, and in
    // the VoiceMissing cases no SelectVoice may follow.
    Calls expected = {"Initialise", "SetVolume 100", "SetRate 2", "VoiceNames"};
    if (c.selected) expected.push_back(std::string("SelectVoice ") + c.selected);
    EXPECT_EQ(voice.calls, expected);
  }
}

// A failed Initialise ends the preparation: although kMandarin is in the list, the voices are not
// even asked for.
TEST(PreparePopupVoice, NoEngineTouchesNothingElse) {
  TempFolder folder;
  FakeSpeechEngine voice;
  voice.usable = false;
  voice.voices = {kMandarin};
  EXPECT_EQ(PreparePopupVoice(voice, ProgramConfig(folder.File("Config.ini"))),
            PopupVoice::NoEngine);
  EXPECT_EQ(voice.calls, Calls{"Initialise"});
}

TEST(PreparePopupVoice, Messages) {
  EXPECT_EQ(NoVoiceMessage(),
            "找不到指定语音库，程序无法完成汉字发音这个功能！\r\n"
            "你可以自己下载安装 Chinese (Mandarin, latin as Pinyin) 来实现汉字发音诵读这个功能。"
            "\r\n是否到本软件指定位置下载本语音库？");
  EXPECT_EQ(NoVoiceDownloadAddress("http://site.example"),
            "http://site.example/downview.asp?id=16");
}

// `items` is what the list shows, `voiceNames` what the engine offered. An unusable engine leaves
// the list empty but the controls enabled; a usable one without voices shows a message as its only
// item and disables them.
TEST(VoiceTab, Fill) {
  const struct {
    const char* name;
    bool usable;
    std::vector<std::string> voices;
    std::vector<std::string> items;
    bool enabled;
  } cases[] = {
      {"no engine: empty list, no message", false, {kMandarin}, {}, true},
      {"engine without voices", true, {}, {"没有找到可用的语音库！"}, false},
      {"the built-in voice first, then the Chinese ones",
       true,
       {"Greek", "Chinese (Cantonese)", "English", kMandarin},
       {kMandarin, "Chinese (Cantonese)", "Greek", "English"},
       true},
      {"built-in voice missing", true, {"Greek"}, {"Greek"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSpeechEngine voice;
    voice.usable = c.usable;
    voice.voices = c.voices;
    const VoiceTab tab = FillVoiceTab(voice, "http://site.example");
    EXPECT_EQ(tab.items, c.items);
    // Keeps the engine's order while `items` is rearranged: in the third case position 0 is
    // "Greek" here and kMandarin there, so an index into one does not fit the other.
    EXPECT_EQ(tab.voiceNames, c.usable ? c.voices : std::vector<std::string>{});
    EXPECT_EQ(tab.controlsEnabled, c.enabled);
    // The link offered a Windows installer: never shown on Linux.
    EXPECT_FALSE(tab.linkVisible);
    EXPECT_EQ(tab.linkAddress, "http://site.example//CnSpeech.msi");
    EXPECT_EQ(tab.linkCaption, "点击这里下载 Chinese (Mandarin, latin as Pinyin)");
    EXPECT_TRUE(voice.selected.empty());  // no voice is selected, not even the stored one
  }
}

// A name counts by a word such as "Chinese", "Mandarin" or "中文", or by a language code in
// brackets. The code must match as a whole up to a hyphen: "(zh)" and "(zh-CN)" pass, "(zha)" does
// not.
TEST(VoiceTab, ChineseVoices) {
  const struct {
    const char* name;
    bool chinese;
  } cases[] = {
      {"Chinese (Mandarin, latin as Pinyin)", true},
      {"Hakka Chinese", true},
      {"Speech Dispatcher: espeak-ng: Mandarin (cmn)", true},
      {"Speech Dispatcher: rhvoice: xiaoyan (zh-CN)", true},
      {"Speech Dispatcher: festival: voice (zh)", true},
      {"中文女声", true},
      {"English (Great Britain)", false},
      {"Speech Dispatcher: espeak-ng: Zulu (zu)", false},
      {"Speech Dispatcher: x: zhuang (zha)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsChineseVoice(c.name), c.chinese);
  }
}

TEST(VoiceTab, ProblemsAreSaidWhenSomethingIsToBeRead) {
  FakeSpeechEngine voice;
  voice.soundOutput = false;
  EXPECT_EQ(SpeakOrProblem(voice, "好"), SpeechProblem::NoSoundOutput);
  // The sound output is still off here, so this also fixes the precedence: a missing engine is
  // reported ahead of a missing output.
  voice.usable = false;
  EXPECT_EQ(SpeakOrProblem(voice, "好"), SpeechProblem::NoEngine);
  voice.usable = voice.soundOutput = true;
  EXPECT_EQ(SpeakOrProblem(voice, "好"), std::nullopt);
  // Each call asks for the problem first, and only the one that found none goes on to Speak.
  EXPECT_EQ(voice.calls, (Calls{"Problem", "Problem", "Problem", "Speak 好"}));

  EXPECT_EQ(SpeechProblemMessage(SpeechProblem::NoEngine).text,
            "语音朗读不可用：找不到语音引擎 eSpeak NG 或它的语音数据！\r\n"
            "请安装 libespeak-ng1 和 espeak-ng-data 两个软件包（sudo apt install libespeak-ng1 "
            "espeak-ng-data）。");
  EXPECT_EQ(SpeechProblemMessage(SpeechProblem::NoSoundOutput).text,
            "语音朗读不可用：没有可用的声音输出！\r\n"
            "请接上声音设备，或者启动声音服务（PulseAudio 或 PipeWire）后再试。");
  EXPECT_EQ(SpeechProblemMessage(SpeechProblem::NoSpeechService).text,
            "语音朗读不可用：无法连接语音服务 Speech Dispatcher！\r\n"
            "请启动 speech-dispatcher，或者在“语音库”里选用 eSpeak NG 的语音。");
  EXPECT_EQ(SpeechProblemMessage(SpeechProblem::NoSoundOutput).title, "错误");
  EXPECT_EQ(SpeechProblemMessage(SpeechProblem::None).text, "");

  // Without a sound output the popup still opens.
  TempFolder folder;
  voice.soundOutput = false;
  voice.voices = {kMandarin};
  EXPECT_EQ(PreparePopupVoice(voice, ProgramConfig(folder.File("Config.ini"))), PopupVoice::Ready);
}

// A cell holds the reading, a line break and the character. A Pinyin voice gets the part before
// the break, other voices the part after it. Text without exactly two parts gives nullopt, so
// nothing is read.
TEST(VoiceTab, CellSpeechIsTheReadingForAPinyinVoice) {
  FakeSpeechEngine voice;
  EXPECT_EQ(CellSpeechText(voice, "háng\r\n行"), "行");
  voice.readsPinyin = true;
  EXPECT_EQ(CellSpeechText(voice, "háng\r\n行"), "háng");
  EXPECT_EQ(CellSpeechText(voice, "\r\n，"), "，");  // no reading: the character
  EXPECT_EQ(CellSpeechText(voice, "行"), std::nullopt);
  EXPECT_EQ(CellSpeechText(voice, "a\r\nb\r\nc"), std::nullopt);
}

// The caption is the only state passed between calls: "阅读测试" starts a reading and returns "开始阅读",
// and handing that back stops it and restores the first caption. Callers must therefore show and
// return the caption unchanged.
TEST(VoiceTab, TestReadingTogglesTheCaption) {
  FakeSpeechEngine voice;
  SelectTabVoice(voice, "Greek");
  std::string caption = TestReading(voice, "阅读测试", "测试文本");
  EXPECT_EQ(caption, "开始阅读");
  caption = TestReading(voice, caption, "测试文本");
  EXPECT_EQ(caption, "阅读测试");
  EXPECT_EQ(voice.calls, (Calls{"SelectVoice Greek", "Speak 测试文本", "Stop"}));
}

TEST(VoiceTab, SaveVoiceChoiceOnlyWithASelection) {
  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  ASSERT_TRUE(config.SetVoiceName("Greek").ok);
  // No selection is a success that writes nothing, so the stored "Greek" survives.
  EXPECT_TRUE(SaveVoiceChoice(config, std::nullopt).ok);
  EXPECT_EQ(config.VoiceName(), "Greek");
  EXPECT_TRUE(SaveVoiceChoice(config, std::string(kMandarin)).ok);
  EXPECT_EQ(config.VoiceName(), kMandarin);
  // Reads the file directly to fix its format: section and key are GBK bytes. The value is plain
  // ASCII, the same in GBK and UTF-8, so it compares without conversion.
  EXPECT_EQ(IniRead(config.path(), Utf8ToGbk("程序"), Utf8ToGbk("语音库名称")), kMandarin);
}

}  // namespace
}  // namespace mz::platform
