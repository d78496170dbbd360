#pragma once
#include "convert/naming.h"
