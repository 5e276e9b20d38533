// The version record lives with the units the starter shares.
#pragma once

#include "starter/common/VestoraVersion.h"
