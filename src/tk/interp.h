// The one way this program talks to Tcl: argument vectors through Tcl_EvalObjv, and C++
// callbacks registered as Tcl commands. No script is ever pasted together from text, so a
// file called `a [exec rm x] {b}.mp4` stays just a name.
#pragma once

#include <tcl.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tk/tcl_obj.h"
#include "tk/widget.h"

namespace lumivex::tk {

class TclError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One word of a command: text, a widget's path, or an existing object (a list, a number).
class Word {
 public:
  Word(const char* text) : obj_(std::string_view(text)) {}
  Word(std::string_view text) : obj_(text) {}
  Word(const std::string& text) : obj_(std::string_view(text)) {}
  Word(const Widget& widget) : obj_(std::string_view(widget.path())) {}
  Word(TclObj obj) : obj_(std::move(obj)) {}
  const TclObj& obj() const { return obj_; }

 private:
  TclObj obj_;
};

class Interp {
 public:
  // Arguments of a C++ command, already converted to standard UTF-8 (objv[0] excluded).
  using Args = std::vector<std::string>;
  // A command returns its result text; throwing reports a Tcl error.
  using Handler = std::function<std::string(const Args&)>;

  explicit Interp(Tcl_Interp* interp) : interp_(interp) {}
  Tcl_Interp* raw() const { return interp_; }

  // Runs one command; throws TclError on failure. The result is copied at once because
  // the next evaluation replaces it.
  std::string call(std::initializer_list<Word> words);
  std::string call(const std::vector<Word>& words);
  TclObj call_obj(const std::vector<Word>& words);
  // Same, but a failure gives no value instead of an exception (best-effort widget tweaks).
  std::optional<std::string> try_call(std::initializer_list<Word> words) noexcept;
  std::optional<std::string> try_call(const std::vector<Word>& words) noexcept;

  // Registers `name` as a Tcl command that calls `handler`. The handler lives as long as
  // the command does. Exceptions never unwind through Tcl's C frames.
  void create_command(const std::string& name, Handler handler);

  // A script that runs `words` as one command; safe to hand to bind, -command, after idle.
  static std::string script(const std::vector<std::string>& words);
  // A binding script that stops Tk's further processing of the event when the command
  // answers "break".
  static std::string break_script(const std::vector<std::string>& words);

  std::vector<std::string> split_list(std::string_view list_text);  // throws TclError

  void set_var(const std::string& name, const TclObj& value);
  TclObj get_var(const std::string& name) const;  // empty handle when unset

  // A fresh command name with the given stem, unique within this interpreter.
  std::string unique_name(std::string_view stem);

 private:
  Tcl_Interp* interp_;
  unsigned long next_id_ = 0;
};

}  // namespace lumivex::tk
