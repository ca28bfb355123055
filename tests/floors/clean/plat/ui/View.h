#pragma once
#include "plat/Core.h"
