#include "platform/speech/speech_dispatcher_engine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#ifdef MZ_HAVE_SPEECHD
#include <libspeechd.h>
#include <sys/stat.h>
#endif

namespace mz::platform {

#ifdef MZ_HAVE_SPEECHD

namespace {

struct Voice {
  std::string module;
  std::string name;      // the service's; "" for the module's own choice by language
  std::string language;  // for name ""
};

// Modules of the eSpeak family list every voice with each of its variants (thousands), which the
// service's client library reads slowly; the reader reads with eSpeak NG directly anyway. They are
// offered as one entry each that leaves the voice to the module, by language.
bool ListsByLanguageOnly(std::string_view module) {
  return module == "espeak-ng" || module == "espeak" || module == "espeak-ng-mbrola" ||
         module == "espeak-mbrola";
}

constexpr char kChineseLanguage[] = "zh";

}  // namespace

struct SpeechDispatcherEngine::Connection {
  std::string address;
  std::mutex mutex;  // guards everything below but `handler`
  bool tried = false;
  SPDConnection* spd = nullptr;
  std::optional<std::vector<std::pair<std::string, Voice>>> voices;  // listed name -> voice
  std::optional<Voice> selected;
  int volume = 100;
  int rate = 0;
  std::mutex handlerMutex;  // guards `handler`, `pending`, `early` and `settled`
  UtteranceEndHandler handler;
  // Every utterance reports exactly one end. The service says nothing of a message cancelled
  // before it began, so a cancel settles the pending ones itself; the events that may still come
  // for them are dropped. An event can also beat spd_say's return to the caller: it waits in
  // `early` until the message is known.
  std::set<std::size_t> pending;
  std::map<std::size_t, UtteranceOutcome> early;
  std::set<std::size_t> settled;

  // REQUIRES: handlerMutex held.
  void Report(std::size_t message, UtteranceOutcome outcome) {
    if (handler) handler({message, outcome});
  }
  // The service's end of `message`. REQUIRES: handlerMutex held.
  void Ended(std::size_t message, UtteranceOutcome outcome) {
    if (pending.erase(message) > 0) {
      Report(message, outcome);
    } else if (settled.erase(message) == 0) {
      early.emplace(message, outcome);
    }
  }
  // `message` was queued by spd_say: its end, when the service reported it already.
  std::optional<UtteranceOutcome> Queued(std::size_t message) {
    std::lock_guard lock(handlerMutex);
    const auto it = early.find(message);
    if (it == early.end()) {
      pending.insert(message);
      return std::nullopt;
    }
    const UtteranceOutcome outcome = it->second;
    early.erase(it);
    return outcome;
  }
  // After spd_cancel: the messages not yet ended, which end Stopped (ReportStopped), taken out.
  std::vector<std::size_t> TakePending() {
    std::lock_guard lock(handlerMutex);
    std::vector<std::size_t> taken(pending.begin(), pending.end());
    settled.insert(pending.begin(), pending.end());
    pending.clear();
    return taken;
  }
  // Reports outside `mutex`, so that a handler may speak again.
  void ReportStopped(const std::vector<std::size_t>& messages) {
    std::lock_guard lock(handlerMutex);
    for (const std::size_t message : messages) Report(message, UtteranceOutcome::Stopped);
  }

  // The connections whose service events are awaited, by the service's client id (its callbacks
  // carry no pointer of ours).
  static std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::map<std::size_t, Connection*>& Registry() {
    static std::map<std::size_t, Connection*> registry;
    return registry;
  }

  static void OnEvent(std::size_t message, std::size_t client, SPDNotificationType type) {
    std::lock_guard lock(RegistryMutex());
    const auto it = Registry().find(client);
    if (it == Registry().end()) return;
    const UtteranceOutcome outcome =
        type == SPD_EVENT_END ? UtteranceOutcome::Completed : UtteranceOutcome::Stopped;
    std::lock_guard handlerLock(it->second->handlerMutex);
    it->second->Ended(message, outcome);
  }

  // REQUIRES: mutex held.
  bool Open() {
    if (tried) return spd != nullptr;
    tried = true;
    char* error = nullptr;
    SPDConnectionAddress* where = nullptr;
    if (!address.empty()) {
      where = static_cast<SPDConnectionAddress*>(calloc(1, sizeof(SPDConnectionAddress)));
      where->method = SPD_METHOD_UNIX_SOCKET;
      const std::string_view prefix = "unix_socket:";
      const std::string path =
          address.rfind(prefix, 0) == 0 ? address.substr(prefix.size()) : address;
      // No socket, no service (and no attempt, which costs libspeechd a string it keeps).
      struct stat socket {};
      if (stat(path.c_str(), &socket) != 0 || !S_ISSOCK(socket.st_mode)) {
        free(where);
        return false;
      }
      where->unix_socket_name = strdup(path.c_str());
    }
    // The service is started on demand only at the session's own address.
    spd = spd_open2("mzreader", "reading", nullptr, SPD_MODE_THREADED, where, where == nullptr,
                    &error);
    if (where != nullptr) SPDConnectionAddress__free(where);
    free(error);
    if (spd == nullptr) return false;
    spd->callback_end = &OnEvent;
    spd->callback_cancel = &OnEvent;
    spd_set_notification_on(spd, SPD_END);
    spd_set_notification_on(spd, SPD_CANCEL);
    std::lock_guard lock(RegistryMutex());
    Registry()[static_cast<std::size_t>(spd_get_client_id(spd))] = this;
    return true;
  }

  void Close() {
    if (spd == nullptr) return;
    {
      std::lock_guard lock(RegistryMutex());
      Registry().erase(static_cast<std::size_t>(spd_get_client_id(spd)));
    }
    spd_cancel(spd);
    spd_close(spd);
    spd = nullptr;
    ReportStopped(TakePending());
  }

  // REQUIRES: mutex held and Open().
  const std::vector<std::pair<std::string, Voice>>& List() {
    if (voices) return *voices;
    voices.emplace();
    char** modules = spd_list_modules(spd);
    for (char** m = modules; m != nullptr && *m != nullptr; ++m) {
      if (ListsByLanguageOnly(*m)) {
        voices->emplace_back(
            std::string(kSpeechDispatcherVoicePrefix) + *m + " (" + kChineseLanguage + ")",
            Voice{*m, "", kChineseLanguage});
        continue;
      }
      if (spd_set_output_module(spd, *m) != 0) continue;
      SPDVoice** listed = spd_list_synthesis_voices(spd);
      for (SPDVoice** v = listed; v != nullptr && *v != nullptr; ++v) {
        if ((*v)->name == nullptr) continue;
        const std::string variant = (*v)->variant != nullptr ? (*v)->variant : "";
        if (!variant.empty() && variant != "none") continue;  // eSpeak's "+Adam" and the like
        std::string shown = std::string(kSpeechDispatcherVoicePrefix) + *m + ": " + (*v)->name;
        if ((*v)->language != nullptr && *(*v)->language != '\0')
          shown += std::string(" (") + (*v)->language + ")";
        voices->emplace_back(std::move(shown), Voice{*m, (*v)->name, ""});
      }
      if (listed != nullptr) free_spd_voices(listed);
    }
    if (modules != nullptr) free_spd_modules(modules);
    return *voices;
  }
};

SpeechDispatcherEngine::SpeechDispatcherEngine(std::string address)
    : connection_(std::make_unique<Connection>()) {
  connection_->address = std::move(address);
}

SpeechDispatcherEngine::~SpeechDispatcherEngine() {
  SetUtteranceEndHandler({});
  std::lock_guard lock(connection_->mutex);
  connection_->Close();
}

bool SpeechDispatcherEngine::Available() { return true; }

bool SpeechDispatcherEngine::Initialise() {
  std::lock_guard lock(connection_->mutex);
  return connection_->Open();
}

SpeechProblem SpeechDispatcherEngine::Problem() {
  return Initialise() ? SpeechProblem::None : SpeechProblem::NoSpeechService;
}

std::vector<std::string> SpeechDispatcherEngine::VoiceNames() {
  std::lock_guard lock(connection_->mutex);
  std::vector<std::string> names;
  if (!connection_->Open()) return names;
  for (const auto& [shown, voice] : connection_->List()) names.push_back(shown);
  return names;
}

std::vector<std::string> SpeechDispatcherEngine::Modules() {
  std::lock_guard lock(connection_->mutex);
  std::vector<std::string> out;
  if (!connection_->Open()) return out;
  char** modules = spd_list_modules(connection_->spd);
  for (char** m = modules; m != nullptr && *m != nullptr; ++m) out.emplace_back(*m);
  if (modules != nullptr) free_spd_modules(modules);
  return out;
}

void SpeechDispatcherEngine::SelectVoice(std::string_view name) {
  std::lock_guard lock(connection_->mutex);
  if (!connection_->Open()) return;
  for (const auto& [shown, voice] : connection_->List()) {
    if (shown == name) connection_->selected = voice;
  }
}

void SpeechDispatcherEngine::SetVolume(int volume) {
  std::lock_guard lock(connection_->mutex);
  connection_->volume = std::clamp(volume, 0, 100);
}

void SpeechDispatcherEngine::SetRate(int rate) {
  std::lock_guard lock(connection_->mutex);
  connection_->rate = std::clamp(rate, -10, 10);
}

UtteranceId SpeechDispatcherEngine::Speak(std::string_view text) {
  int message = -1;
  std::vector<std::size_t> stopped;
  std::optional<UtteranceOutcome> ended;
  {
    std::lock_guard lock(connection_->mutex);
    if (connection_->Open()) {
      SPDConnection* spd = connection_->spd;
      spd_cancel(spd);  // the reading going on ends Stopped
      stopped = connection_->TakePending();
      if (const std::optional<Voice>& voice = connection_->selected) {
        spd_set_output_module(spd, voice->module.c_str());
        if (voice->name.empty()) {
          spd_set_language(spd, voice->language.c_str());
        } else {
          spd_set_synthesis_voice(spd, voice->name.c_str());
        }
      }
      spd_set_volume(spd, connection_->volume * 2 - 100);
      spd_set_voice_rate(spd, connection_->rate * 10);
      message = spd_say(spd, SPD_TEXT, std::string(text).c_str());
      if (message > 0) ended = connection_->Queued(static_cast<std::size_t>(message));
    }
  }
  connection_->ReportStopped(stopped);
  if (message > 0) {
    if (ended) {
      std::lock_guard handlerLock(connection_->handlerMutex);
      connection_->Report(static_cast<std::size_t>(message), *ended);
    }
    return static_cast<UtteranceId>(message);
  }
  // Not read at all: report it under an id the service never gives.
  static std::atomic<UtteranceId> failed{UtteranceId{1} << 62};
  const UtteranceId id = ++failed;
  std::lock_guard handlerLock(connection_->handlerMutex);
  connection_->Report(id, UtteranceOutcome::Failed);
  return id;
}

void SpeechDispatcherEngine::Stop() {
  std::vector<std::size_t> stopped;
  {
    std::lock_guard lock(connection_->mutex);
    if (connection_->spd == nullptr) return;
    spd_cancel(connection_->spd);
    stopped = connection_->TakePending();
  }
  connection_->ReportStopped(stopped);
}

bool SpeechDispatcherEngine::Pause() { return false; }

void SpeechDispatcherEngine::Resume() {}

void SpeechDispatcherEngine::SetUtteranceEndHandler(UtteranceEndHandler handler) {
  std::lock_guard lock(connection_->handlerMutex);
  connection_->handler = std::move(handler);
}

#else  // without libspeechd: an engine that is never there

struct SpeechDispatcherEngine::Connection {
  UtteranceEndHandler handler;
  UtteranceId lastFailed = 0;
};

SpeechDispatcherEngine::SpeechDispatcherEngine(std::string)
    : connection_(std::make_unique<Connection>()) {}
SpeechDispatcherEngine::~SpeechDispatcherEngine() = default;
bool SpeechDispatcherEngine::Available() { return false; }
bool SpeechDispatcherEngine::Initialise() { return false; }
SpeechProblem SpeechDispatcherEngine::Problem() { return SpeechProblem::NoSpeechService; }
std::vector<std::string> SpeechDispatcherEngine::VoiceNames() { return {}; }
std::vector<std::string> SpeechDispatcherEngine::Modules() { return {}; }
void SpeechDispatcherEngine::SelectVoice(std::string_view) {}
void SpeechDispatcherEngine::SetVolume(int) {}
void SpeechDispatcherEngine::SetRate(int) {}
UtteranceId SpeechDispatcherEngine::Speak(std::string_view) {
  const UtteranceId id = ++connection_->lastFailed;
  if (connection_->handler) connection_->handler({id, UtteranceOutcome::Failed});
  return id;
}
void SpeechDispatcherEngine::Stop() {}
bool SpeechDispatcherEngine::Pause() { return false; }
void SpeechDispatcherEngine::Resume() {}
void SpeechDispatcherEngine::SetUtteranceEndHandler(UtteranceEndHandler handler) {
  connection_->handler = std::move(handler);
}

#endif

}  // namespace mz::platform
