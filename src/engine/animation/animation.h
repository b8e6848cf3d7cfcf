#pragma once
// Animation: keyframed clips, the named-clip player and the state animator.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
