#include "convert/naming.h"

#include "base/text.h"
#include "ui/main_window.h"
