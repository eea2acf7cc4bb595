/// One entry of the contacts query; the plug-in's JSON keys match the field
/// names.
public class ContactRecord
{
    public string name;
    public string email;
    public string phone;

    public ContactRecord()
    {
    }
}
