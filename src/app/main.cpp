// Lumivex: turns video files into GIFs, animated WebP, short MP4/WebM loops and live-photo
// packages, one FFmpeg run after another, behind one Tk window.
#include <tcl.h>
#include <tk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/app.h"
#include "base/app_info.h"
#include "convert/trial_folder.h"
#include "platform/atomic_write.h"
#include "platform/ffmpeg_search.h"
#include "platform/program_arguments.h"
#include "platform/start_up.h"
#include "tk/tcl_library.h"
#include "settings/settings_location.h"
#include "ui/dnd.h"
#include "tk/interp.h"
#include "ui/tk_desktop.h"

int main(int argc, char** argv) {
  using namespace lumivex;
  platform::prepare_process();
  Tcl_FindExecutable(argv[0]);
  Tcl_Interp* raw = Tcl_CreateInterp();
  if (auto library = bundled_tcl_library(app_base_dir()))
    Tcl_SetVar2(raw, "tcl_library", nullptr, library->c_str(), TCL_GLOBAL_ONLY);
  if (Tcl_Init(raw) != TCL_OK || Tk_Init(raw) != TCL_OK) {
    platform::report_start_failure(std::string("无法启动图形界面：") + Tcl_GetStringResult(raw));
    return 2;
  }
  tk::Interp interp(raw);

  AppEnvironment env;
  env.dnd_available = load_tkdnd(interp);
  env.settings_file = settings_file_location(app_base_dir());
  make_settings_folder(env.settings_file);
  // Temporary files of saves that a crash or a kill cut short; they would stay for good.
  platform::remove_atomic_write_leftovers(env.settings_file);
  // Trial folders of previews that a crash or a kill cut short. The temporary folder may be
  // large or slow, so the window does not wait for this; what is left at the end is tried
  // again at the next start.
  try {
    std::thread([] { remove_abandoned_trial_folders(); }).detach();
  } catch (const std::system_error&) {
  }
  env.find_ffmpeg = find_ffmpeg_executable;
  TkDesktop desktop(interp);
  env.desktop = &desktop;

  // The application object lives until the process ends: a run's worker may still hold it
  // when the window closes, and it is not waited for.
  GifConverterApp* app = nullptr;
  try {
    app = new GifConverterApp(interp, std::move(env));
  } catch (const std::exception& e) {
    platform::report_start_failure(std::string("窗口创建失败：") + e.what());
    return 1;
  }
  app->open_with(platform::program_arguments(argc, argv));
  Tk_MainLoop();
  app->dispatcher.close();  // a worker waiting on the UI thread wakes up and finds it gone
  app->_end_run_at_exit();
  app->_end_preview_at_exit();
  // End here, without static destructors: a run's worker may still be using the program's
  // objects. (_Exit, not quick_exit, which the Windows C runtime lacks.)
  std::fflush(nullptr);
  std::_Exit(0);
}
