/*
 * Brings up a real Tcl/Tk interpreter for each test and the whole GifConverterApp on it. TkSession
 * owns the raw interpreter and its tk::Interp wrapper, and counts as usable only when both
 * Tcl_Init and Tk_Init succeed. AppHarness fills an AppEnvironment with the fake desktop, the
 * temporary settings file and a fixed FFmpeg lookup, then builds the app. It pumps events so the
 * window exists before the test goes on.
 */
#include "support/tk_session_gui.h"

#include <gtest/gtest.h>
#include <tk.h>

#include <fstream>
#include <thread>

#include "platform/fs_path.h"
#include "ui/dnd.h"

namespace lumivex::testing {

TkSession::TkSession() {
  raw_ = Tcl_CreateInterp();
  if (Tcl_Init(raw_) != TCL_OK || Tk_Init(raw_) != TCL_OK) {
    ADD_FAILURE() << "Tk did not start: " << Tcl_GetStringResult(raw_);
    return;
  }
  interp_ = std::make_unique<tk::Interp>(raw_);
  ok_ = true;
}

TkSession::~TkSession() {
  if (ok_) {
    // try_call, so a window the test already destroyed causes no error; the pump lets destroy
    // handlers run before the interpreter goes.
    interp_->try_call({"destroy", "."});
    pump();
  }
  // The wrapper goes before the raw interpreter it points to.
  interp_.reset();
  if (raw_) Tcl_DeleteInterp(raw_);
}

void TkSession::pump() {
  // TCL_DONT_WAIT makes Tcl_DoOneEvent return 0 once nothing is pending, so the loop ends instead
  // of blocking.
  while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
  }
}

bool TkSession::wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    pump();
    if (done()) return true;
    // done is checked before the deadline, so a condition met on the last pump still counts.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool wait_without_events(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::string TkSession::eval(const char* script) {
  if (Tcl_EvalEx(raw_, script, -1, TCL_EVAL_GLOBAL) != TCL_OK) {
    ADD_FAILURE() << "script failed: " << script << ": " << Tcl_GetStringResult(raw_);
    return {};
  }
  return Tcl_GetStringResult(raw_);
}

AppHarness::AppHarness(Options options) {
  settings_file = dir.file("lumivex_settings.json");
  // Written before the app is built, so the app reads it at start.
  if (options.settings_content) dir.write("lumivex_settings.json", *options.settings_content);
  if (!tk.ok()) return;
  AppEnvironment env;
  env.desktop = &desktop;
  env.settings_file = settings_file;
  // Drag-and-drop is on only when the test asks for it and tkdnd loads into this interpreter.
  env.dnd_available = options.dnd_available && load_tkdnd(tk.interp());
  auto ffmpeg = options.ffmpeg_path;
  // The lambda holds its own copy, so every lookup answers the same value, std::nullopt included.
  env.find_ffmpeg = [ffmpeg] { return ffmpeg; };
  app = std::make_unique<GifConverterApp>(tk.interp(), std::move(env));
  tk.pump();
}

AppHarness::~AppHarness() {
  // The dispatcher is closed first; app, declared last, is then destroyed before the fake desktop,
  // the Tk session and the temporary folder.
  if (app) app->dispatcher.close();
}

}  // namespace lumivex::testing
