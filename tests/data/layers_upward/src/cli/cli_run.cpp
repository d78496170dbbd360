// The terminal program may not reach into the window's application object.
#include "convert/naming.h"
#include "app/app.h"
