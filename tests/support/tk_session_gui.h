// A real Tcl interpreter with Tk on the test's X display, one per test.
#pragma once

#include <tcl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "support/fake_desktop.h"
#include "support/temp_dir.h"
#include "tk/interp.h"

namespace lumivex::testing {

class TkSession {
 public:
  TkSession();  // fails the test (ADD_FAILURE) when Tk cannot start
  ~TkSession();
  TkSession(const TkSession&) = delete;
  TkSession& operator=(const TkSession&) = delete;

  tk::Interp& interp() { return *interp_; }
  bool ok() const { return ok_; }

  // Runs every pending event and idle handler, then returns.
  void pump();
  // Runs events until `done` is true or `timeout` passes; whether `done` became true. The
  // default only bounds a failure: a loaded machine stays far below it.
  bool wait_until(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Evaluates a constant test script (never text built from data).
  std::string eval(const char* script);

 private:
  Tcl_Interp* raw_ = nullptr;
  std::unique_ptr<tk::Interp> interp_;
  bool ok_ = false;
};

// Waits until `done` is true or `timeout` passes, running no events: for the time after the
// event loop has ended. Whether `done` became true.
bool wait_without_events(const std::function<bool()>& done,
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The whole application on a real window, with scripted dialogs and its settings file in a
// temporary folder. FFmpeg is looked up the way the program does unless a test says otherwise.
struct AppHarness {
  struct Options {
    std::optional<std::string> ffmpeg_path = std::string("/usr/bin/ffmpeg");
    bool dnd_available = false;
    std::optional<std::string> settings_content;  // written before the app starts
  };
  AppHarness() : AppHarness(Options{}) {}
  explicit AppHarness(Options options);
  ~AppHarness();

  TempDir dir;
  TkSession tk;
  FakeDesktop desktop;
  std::string settings_file;
  std::unique_ptr<GifConverterApp> app;
};

}  // namespace lumivex::testing
