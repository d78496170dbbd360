// Typed handles for the global Tcl variables that widgets show through -variable and
// -textvariable. Reads and writes happen on the UI thread only.
#pragma once

#include <string>

#include "tk/interp.h"

namespace lumivex::tk {

class TkVar {
 public:
  TkVar(Interp& interp, std::string name) : interp_(&interp), name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 protected:
  Interp* interp_;
  std::string name_;
};

class TextVar : public TkVar {
 public:
  TextVar(Interp& interp, std::string name, const std::string& initial);
  std::string get() const;
  void set(const std::string& value);
};

// A check box variable: "1" when on, "0" when off, as ttk::checkbutton writes it.
class BoolVar : public TkVar {
 public:
  BoolVar(Interp& interp, std::string name, bool initial);
  bool get() const;  // anything Tcl does not read as false counts as true
  void set(bool value);
};

class DoubleVar : public TkVar {
 public:
  DoubleVar(Interp& interp, std::string name, double initial);
  double get() const;  // 0.0 when unreadable
  void set(double value);
};

}  // namespace lumivex::tk
