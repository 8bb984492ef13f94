#pragma once
// Every timed action in one include, for code that builds action chains: moves, scales, fades,
// rotations, delays, call-backs and the composites that combine them (sequence, spawn, repeat,
// repeat forever, sine-in easing). Frame animation is Animate.h.
//
// Conventions of the whole family: durations are in seconds (negative becomes 0); positions in the
// target's parent coordinates; angles in clockwise degrees; opacity 0..255. Every `create` returns
// an autoreleased action, or null when a required argument is missing. An action is started on one
// node at a time; once it has ended (or was stopped) it may be run again. How time is handed on
// from one action to the next: ActionInterval.h.
#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/Hide.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Show.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"

#include "engine/actions/EaseSineIn.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
