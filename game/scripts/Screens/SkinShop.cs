using System.Collections.Generic;
using Catalogue;
using Enums;
using Profile;
using Scenes;
using Services;
using Signals;
using Skins;
using Sound;
using VeltoEngine;

namespace Screens
{
    /// The skin shop: one class of items at a time on the runner figure,
    /// items not owned put into a cart (one a class) with prices and total,
    /// the cart bought with coins, owned items equipped. Every change is
    /// saved through the roster; Done uploads and the upload's end leaves.
    /// Every refresh of the cart announces its total, so trying items on
    /// reaches the total's listeners as buying does.
    public class SkinShop : MonoBehaviour
    {
        public static readonly Signal classChanged = new Signal(typeof(VornSkinItemClass));
        public static readonly Signal itemShown = new Signal(typeof(VornSkinItem));
        public static readonly Signal productBought = new Signal(typeof(Product));
        public static readonly Signal newlyEquipped = new Signal(typeof(VornSkinItem));
        public static readonly Signal shopChanged = new Signal(typeof(List<VornSkinItem>));
        public static readonly Signal cartTotalChanged = new Signal(typeof(int));

        public VornSkinApplier figure;
        public SkinClassTabs classSelector;
        public StepArrows arrows;
        public CartList cartList;
        public ProductLabel itemInfo;
        public MenuButton actionButton;
        public MenuButton doneButton;
        public Component ownedMark;
        public MenuButton buyButton;
        public MenuButton backButton;
        public List<VornSkinItem> classItems = new List<VornSkinItem>();
        public List<VornSkinItem> equippedAtStart = new List<VornSkinItem>();
        public SkinSelection cart;
        public SkinLoadout loadout;
        public int currentClass;
        public VornSkinItem currentItem;
        public int itemIndex;
        public string actionSprite;

        static int ProfileId { get { return StateModel.GetId(); } }

        void Start()
        {
            PlayerRoster.UploadResult.AddListener(gameObject, nameof(Leave));
            SkinSelection.Changed.AddListener(gameObject, nameof(Refresh));
            SkinLoadout.Changed.AddListener(gameObject, nameof(OnShownChanged));
            if (classSelector != null)
                classSelector.Changed.AddListener(gameObject, nameof(OnClassChosen));
            if (arrows != null)
                arrows.stepped.AddListener(gameObject, nameof(Step));
            if (cartList != null)
                cartList.rowRemoved.AddListener(gameObject, nameof(RemoveFromCart));
            actionButton.Clicked.AddListener(gameObject, nameof(OnAction));
            buyButton.Clicked.AddListener(gameObject, nameof(Buy));
            if (doneButton != null)
                doneButton.Clicked.AddListener(gameObject, nameof(Done));
            if (backButton != null)
                backButton.Clicked.AddListener(gameObject, nameof(ClearCart));
            cart = new SkinSelection();
            SkinLoadout.Instance.SetDefaults(StateModel.GetEquippedItems());
            loadout = SkinLoadout.Instance;
            ApplyPlayerColours();
            equippedAtStart = new List<VornSkinItem>(StateModel.GetEquippedItems());
            buyButton.SetInteractable(false);
            Refresh(new List<VornSkinItem>());
            SelectClass(0);
        }

        void ApplyPlayerColours()
        {
            if (figure == null)
                return;
            PlayerObj p = StateModel.Current.Player;
            figure.SetSlotsRgb(CatalogueItems.GetSlots(VornSkinItemClass.Class08), p.Colour8);
            figure.SetSlotsRgb(CatalogueItems.GetSlots(VornSkinItemClass.Class10), p.Colour10);
            figure.SetSlotsRgb(CatalogueItems.GetSlots(VornSkinItemClass.Class17), p.Colour17);
            figure.SetSlotsRgb(CatalogueItems.GetSlots(VornSkinItemClass.Class18), p.Colour18);
        }

        public void OnClassChosen(VornSkinItemClass chosen) { SelectClass((int)chosen); }

        public void SelectClass(int chosen)
        {
            loadout.Apply(cart.GetItems());
            currentClass = chosen;
            classChanged.Send((VornSkinItemClass)chosen);
            classItems = CatalogueItems.GetItemsOfClass((VornSkinItemClass)chosen, 9999);
            if (classItems.Count == 0)
            {
                Debug.LogWarning(Literals.EmptyClass + chosen);
                return;
            }
            itemIndex = loadout.IndexOfShown((VornSkinItemClass)chosen);
            Show(classItems[itemIndex]);
        }

        public void Step(int step)
        {
            if (classItems.Count == 0)
                return;
            itemIndex += step;
            if (itemIndex > classItems.Count - 1)
                itemIndex = 0;
            if (itemIndex < 0)
                itemIndex = classItems.Count - 1;
            Show(classItems[itemIndex]);
        }

        public void Show(VornSkinItem item)
        {
            UpdateActionButton(item);
            currentItem = item;
            itemShown.Send(item);
            if (itemInfo != null)
                itemInfo.Show(CatalogueItems.GetItemValue(item), CatalogueItems.GetItemKey(item));
            DressFigure(currentClass, item);
        }

        void DressFigure(int itemClass, VornSkinItem item)
        {
            if (figure == null)
                return;
            foreach (SkinSlot slot in CatalogueItems.GetSlots((VornSkinItemClass)itemClass))
                figure.SetAttachment(slot.Name, slot.GetAttachment(item));
        }

        public void OnShownChanged(Dictionary<VornSkinItemClass, VornSkinItem> shown)
        {
            if (figure == null)
                return;
            PlayerObj p = StateModel.Current.Player;
            figure.ApplyDefaults(new List<VornSkinItem>(shown.Values), p.Colour10, p.Colour8, p.Colour17, p.Colour18, 0);
        }

        void UpdateActionButton(VornSkinItem item)
        {
            if (StateModel.IsOwned(item))
            {
                ButtonLook.Show(ownedMark, true);
                actionSprite = Literals.EquipSprite;
                actionButton.SetInteractable(!loadout.IsShownItem(item));
            }
            else
            {
                actionSprite = Literals.AddToCartSprite;
                ButtonLook.Show(ownedMark, false);
                actionButton.SetInteractable(!cart.GetItems().Contains(item));
            }
            Pix2dBaseSprite look = actionButton.GetComponent<Pix2dBaseSprite>();
            if (look != null)
                look.SetSprite(actionSprite);
        }

        public void OnAction()
        {
            if (StateModel.IsOwned(currentItem))
            {
                StateModel.Equip(currentItem, true);
                loadout.Equip(currentItem);
                cart.Deselect(currentItem);
                PlayerRoster.SavePlayer(ProfileId, false);
                SoundManager.PlayOneShot(SoundId.Effect37, 1f, false);
            }
            else
                cart.Select(currentItem);
            Show(currentItem);
            shopChanged.Send(StateModel.GetEquippedItems());
        }

        public void RemoveFromCart(VornSkinItem item) { cart.Deselect(item); }

        public void Refresh(List<VornSkinItem> items)
        {
            loadout.Apply(items);
            int price = cart.PriceOfUnowned();
            if (cartList != null)
            {
                cartList.Rebuild(items);
                cartList.SetTotal(price);
            }
            UpdateActionButton(currentItem);
            buyButton.SetInteractable(StateModel.GetCoins() >= price && cart.GetItems().Count > 0);
            cartTotalChanged.Send(price);
        }

        public void Buy()
        {
            foreach (VornSkinItem item in new List<VornSkinItem>(SkinLoadout.Shown.Values))
                if (!StateModel.IsOwned(item))
                {
                    Product product = CatalogueItems.FindProduct(item);
                    if (product != null)
                        productBought.Send(product);
                }
            int price = cart.PriceOfUnowned();
            StateModel.ApplySelection(cart.GetItems(), price, true);
            PlayerRoster.SavePlayer(ProfileId, false);
            SoundManager.PlayOneShot(SoundId.Effect36, 1f, false);
            // The checkout's refresh announces the new, empty cart's total.
            Checkout();
            shopChanged.Send(StateModel.GetEquippedItems());
        }

        void Checkout()
        {
            foreach (VornSkinItem item in cart.GetItems().ToArray())
            {
                StateModel.Equip(item, true);
                loadout.Equip(item);
            }
            PlayerRoster.SavePlayer(ProfileId, false);
            cart = new SkinSelection();
            loadout = SkinLoadout.Instance;
            Refresh(new List<VornSkinItem>());
        }

        public void Done()
        {
            foreach (VornSkinItem item in StateModel.GetEquippedItems())
                if (!equippedAtStart.Contains(item))
                    newlyEquipped.Send(item);
            PlayerRoster.SavePlayer(ProfileId, true);
        }

        public void Leave(bool uploaded)
        {
            Debug.Log(Literals.ShopLeaving + uploaded);
            SceneLoader.LoadLevel(Names.Levels.Start);
        }

        public void ClearCart() { cart.Clear(); }

        public int GetCurrentClass() { return currentClass; }
    }
}
