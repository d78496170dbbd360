/*
 * Reads and writes the Tcl variables behind TextVar, BoolVar and DoubleVar through the
 * interpreter's get_var and set_var. Each constructor writes its initial value at once, so the
 * variable holds a value before a widget shows it.
 */
#include "tk/tk_var.h"

namespace lumivex::tk {

TextVar::TextVar(Interp& interp, std::string name, const std::string& initial)
    : TkVar(interp, std::move(name)) {
  set(initial);
}

std::string TextVar::get() const { return interp_->get_var(name_).str(); }

void TextVar::set(const std::string& value) { interp_->set_var(name_, TclObj(value)); }

BoolVar::BoolVar(Interp& interp, std::string name, bool initial)
    : TkVar(interp, std::move(name)) {
  set(initial);
}

bool BoolVar::get() const {
  TclObj value = interp_->get_var(name_);
  // An unset variable comes back as an empty handle and reads as off.
  if (!value) return false;
  int b = 0;
  // A value Tcl cannot parse as a boolean, such as "maybe", reads as on.
  if (Tcl_GetBooleanFromObj(nullptr, value.get(), &b) != TCL_OK) return true;
  return b != 0;
}

void BoolVar::set(bool value) { interp_->set_var(name_, TclObj(value ? "1" : "0")); }

DoubleVar::DoubleVar(Interp& interp, std::string name, double initial)
    : TkVar(interp, std::move(name)) {
  set(initial);
}

double DoubleVar::get() const {
  TclObj value = interp_->get_var(name_);
  double d = 0.0;
  if (!value || Tcl_GetDoubleFromObj(nullptr, value.get(), &d) != TCL_OK) return 0.0;
  return d;
}

void DoubleVar::set(double value) { interp_->set_var(name_, TclObj::from_double(value)); }

}  // namespace lumivex::tk
