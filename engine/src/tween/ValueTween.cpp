/*
 * Instantiates ValueTween for the four value types used by the tween factories.
 */
#include "engine/tween/ValueTween.h"

namespace engine {

template class ValueTween<float>;
template class ValueTween<Vector3>;
template class ValueTween<Color>;
template class ValueTween<Quaternion>;

}  // namespace engine
