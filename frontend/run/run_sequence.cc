#include "frontend/run/run_sequence.h"
