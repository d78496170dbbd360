/*
 * Wraps Tcl_Obj values in TclObj and converts Tcl strings to standard UTF-8. Tcl's internal form
 * of a string is run through the utf-8 encoding's external conversion. The list builders append
 * either fresh string objects or existing objects to a new empty list.
 */
#include "tk/tcl_obj.h"

namespace lumivex::tk {

namespace {
Tcl_Encoding utf8_encoding() {
  // The encoding is looked up once, on first use, and then kept for the rest of the process.
  static Tcl_Encoding enc = Tcl_GetEncoding(nullptr, "utf-8");
  return enc;
}
}  // namespace

std::string to_std_utf8(const char* bytes, int length) {
  // Empty text returns at once, without the conversion or its DString.
  if (length == 0) return {};
  Tcl_DString ds;
  Tcl_UtfToExternalDString(utf8_encoding(), bytes, length, &ds);
  std::string out(Tcl_DStringValue(&ds), static_cast<size_t>(Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
  return out;
}

std::string to_std_utf8(Tcl_Obj* obj) {
  if (!obj) return {};
  int n = 0;
  const char* s = Tcl_GetStringFromObj(obj, &n);
  return to_std_utf8(s, n);
}

TclObj::TclObj(std::string_view utf8)
    : TclObj(Tcl_NewStringObj(utf8.data(), static_cast<int>(utf8.size()))) {}

TclObj TclObj::from_int(long value) { return TclObj(Tcl_NewLongObj(value)); }
TclObj TclObj::from_double(double value) { return TclObj(Tcl_NewDoubleObj(value)); }
TclObj TclObj::from_bool(bool value) { return TclObj(Tcl_NewBooleanObj(value ? 1 : 0)); }

TclObj TclObj::list(const std::vector<std::string>& items) {
  TclObj result(Tcl_NewListObj(0, nullptr));
  for (const auto& item : items) {
    Tcl_ListObjAppendElement(nullptr, result.get(),
                             Tcl_NewStringObj(item.data(), static_cast<int>(item.size())));
  }
  return result;
}

TclObj TclObj::list(const std::vector<TclObj>& items) {
  TclObj result(Tcl_NewListObj(0, nullptr));
  for (const auto& item : items) Tcl_ListObjAppendElement(nullptr, result.get(), item.get());
  return result;
}

std::string TclObj::str() const { return to_std_utf8(obj_); }

}  // namespace lumivex::tk
