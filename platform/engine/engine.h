// The engine layer's public header: math, scene graph, components and hooks, the frame loop,
// resumable routines, clocks, input, UI controls, cameras, GUI styles, preferences, log, random,
// and safe whole-file reads and writes.
#pragma once

#include "platform/engine/files.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
