/// A toggle button that carries one extra setting and behaves as a toggle button.
public class Pix2dUIToggleButtonVariant : Pix2dUIToggleButton
{
    public int variantValue;
}
