// An owning handle for a Tcl_Obj, and conversion between Tcl's internal strings and
// standard UTF-8.
#pragma once

#include <tcl.h>

#include <string>
#include <string_view>
#include <vector>

namespace lumivex::tk {

// Tcl keeps characters above U+FFFF as surrogate pairs, and some paths (glob, tkdnd's %D,
// string range) hand them back in the 6-byte "modified UTF-8" form. Everything that leaves
// Tcl goes through here so that the rest of the program only ever sees standard UTF-8.
std::string to_std_utf8(const char* bytes, int length);
std::string to_std_utf8(Tcl_Obj* obj);

class TclObj {
 public:
  TclObj() = default;
  explicit TclObj(Tcl_Obj* obj) : obj_(obj) { if (obj_) Tcl_IncrRefCount(obj_); }
  explicit TclObj(std::string_view utf8);
  static TclObj from_int(long value);
  static TclObj from_double(double value);
  static TclObj from_bool(bool value);
  static TclObj list(const std::vector<std::string>& items);
  static TclObj list(const std::vector<TclObj>& items);

  TclObj(const TclObj& other) : TclObj(other.obj_) {}
  TclObj(TclObj&& other) noexcept : obj_(other.obj_) { other.obj_ = nullptr; }
  TclObj& operator=(TclObj other) noexcept { std::swap(obj_, other.obj_); return *this; }
  ~TclObj() { if (obj_) Tcl_DecrRefCount(obj_); }

  Tcl_Obj* get() const { return obj_; }
  explicit operator bool() const { return obj_ != nullptr; }
  std::string str() const;  // standard UTF-8

 private:
  Tcl_Obj* obj_ = nullptr;
};

}  // namespace lumivex::tk
