#pragma once
#include "plat/ui/View.h"
