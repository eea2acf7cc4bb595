/// An ease: the value at time (seconds) of a number that starts at start and
/// reaches start + change at duration. overshootOrAmplitude is the back
/// family's overshoot and the elastic family's amplitude, period the elastic
/// family's period (0: its own default); the other families ignore both.
public delegate float EaseFunction(float time, float start, float change, float duration, float overshootOrAmplitude,
                                   float period);
