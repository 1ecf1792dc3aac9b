#ifndef V4L2TUNERPLUGIN_H
#define V4L2TUNERPLUGIN_H

#include "platform/tuner/tunerplugin.h"

// Offers the V4L2 tuner as QtMultimedia's radio service. Built into the
// program as a static plugin; see v4l2tuner.cpp.
class V4l2TunerPlugin : public TunerPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QMediaServiceProviderFactoryInterface_iid FILE "v4l2tuner.json")
public:
    V4l2TunerPlugin();
};

#endif
