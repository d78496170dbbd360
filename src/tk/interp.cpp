/*
 * Bridges C++ and Tcl in both directions. Calls turn Words into an object vector, evaluate it with
 * Tcl_EvalObjv at global level and throw TclError on a non-OK code. Registered commands go through
 * a trampoline that converts the arguments, runs the heap-held Handler and maps its result or
 * exception to a Tcl result. The script helpers build command text from Tcl lists rather than by
 * joining strings.
 */
#include "tk/interp.h"

#include <exception>

namespace lumivex::tk {

namespace {

// objv[0] is the command name and is skipped. An exception becomes the interpreter's result with
// TCL_ERROR, so no C++ exception crosses Tcl's frames.
int trampoline(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  auto* handler = static_cast<Interp::Handler*>(data);
  try {
    Interp::Args args;
    args.reserve(objc > 0 ? static_cast<size_t>(objc - 1) : 0);
    for (int i = 1; i < objc; ++i) args.push_back(to_std_utf8(objv[i]));
    std::string result = (*handler)(args);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(result.data(), static_cast<int>(result.size())));
    return TCL_OK;
  } catch (const std::exception& e) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(e.what(), -1));
  } catch (...) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("unknown C++ exception", -1));
  }
  return TCL_ERROR;
}

void delete_handler(ClientData data) { delete static_cast<Interp::Handler*>(data); }

}  // namespace

TclObj Interp::call_obj(const std::vector<Word>& words) {
  std::vector<Tcl_Obj*> objv;
  objv.reserve(words.size());
  for (const auto& w : words) objv.push_back(w.obj().get());  // each held by its Word
  int rc = Tcl_EvalObjv(interp_, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  TclObj result(Tcl_GetObjResult(interp_));
  if (rc != TCL_OK) throw TclError(result.str());
  return result;
}

std::string Interp::call(const std::vector<Word>& words) { return call_obj(words).str(); }

std::string Interp::call(std::initializer_list<Word> words) {
  return call(std::vector<Word>(words));
}

std::optional<std::string> Interp::try_call(std::initializer_list<Word> words) noexcept {
  try {
    return try_call(std::vector<Word>(words));
  } catch (...) {
    return std::nullopt;  // no memory for the words
  }
}

std::optional<std::string> Interp::try_call(const std::vector<Word>& words) noexcept {
  try {
    return call(words);
  } catch (...) {
    return std::nullopt;
  }
}

void Interp::create_command(const std::string& name, Handler handler) {
  // The Handler is copied to the heap; Tcl passes that pointer back to trampoline on each call and
  // to delete_handler when the command goes away.
  Tcl_CreateObjCommand(interp_, name.c_str(), trampoline, new Handler(std::move(handler)),
                       delete_handler);
}

std::string Interp::script(const std::vector<std::string>& words) {
  return TclObj::list(words).str();
}

std::string Interp::break_script(const std::vector<std::string>& words) {
  // A list's text is always one well-formed command, so it can stand inside [...].
  return "if {[" + script(words) + "] eq {break}} break";
}

std::vector<std::string> Interp::split_list(std::string_view list_text) {
  TclObj list(list_text);
  int count = 0;
  Tcl_Obj** elements = nullptr;
  // Passing interp_ lets a malformed list leave its message in the interpreter result, which is
  // then thrown as the TclError text.
  if (Tcl_ListObjGetElements(interp_, list.get(), &count, &elements) != TCL_OK) {
    throw TclError(TclObj(Tcl_GetObjResult(interp_)).str());
  }
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(to_std_utf8(elements[i]));
  return out;
}

void Interp::set_var(const std::string& name, const TclObj& value) {
  Tcl_SetVar2Ex(interp_, name.c_str(), nullptr, value.get(), TCL_GLOBAL_ONLY);
}

TclObj Interp::get_var(const std::string& name) const {
  return TclObj(Tcl_GetVar2Ex(interp_, name.c_str(), nullptr, TCL_GLOBAL_ONLY));
}

// next_id_ only grows, so names never repeat within this Interp. For example, stem "drop" gives
// ::lumivex_drop_1 and then ::lumivex_drop_2.
std::string Interp::unique_name(std::string_view stem) {
  return "::lumivex_" + std::string(stem) + "_" + std::to_string(++next_id_);
}

}  // namespace lumivex::tk
