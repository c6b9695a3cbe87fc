// Everything a host compiles against.
#pragma once

#include "veltrane/EffectLibrary.h"
#include "veltrane/FrameProcessor.h"
#include "veltrane/FrameRecords.h"
#include "veltrane/HostInterfaces.h"
#include "veltrane/HostWindow.h"
#include "veltrane/Ids.h"
#include "veltrane/ParamRecords.h"
#include "veltrane/PluginServices.h"
#include "veltrane/PresetRecords.h"
#include "veltrane/PresetSaver.h"
#include "veltrane/Unknown.h"
#include "veltrane/VideoEffect.h"
